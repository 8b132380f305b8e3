# Installs the build into a fresh prefix and starts the installed game headless:
# it must find its data beside itself, not in the source tree.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P InstallCheck.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/cindervault share/cindervault/assets/settings.json
          share/cindervault/assets/scenes share/applications/cindervault.desktop)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# Started from elsewhere, so a relative path could not find the data by luck.
execute_process(COMMAND ${PREFIX}/bin/cindervault --headless --frames 5 --data-dir ${PREFIX}/run
                WORKING_DIRECTORY ${PREFIX}/share RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${rc}")
endif()
file(READ ${PREFIX}/run/state/cindervault.log log)
file(REAL_PATH ${PREFIX}/share/cindervault/assets want)
string(FIND "${log}" "game data: ${want}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not read ${want}; its log:\n${log}")
endif()
file(REMOVE_RECURSE ${PREFIX})
