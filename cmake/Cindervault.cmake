# Shared helpers for the build.

# The game data root the binaries fall back to when no --assets flag is given.
set(CV_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets")
set(CV_SOURCE_DIR "${CMAKE_SOURCE_DIR}")

# Our own targets build with every warning as an error; the libraries we use do not.
function(cv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
