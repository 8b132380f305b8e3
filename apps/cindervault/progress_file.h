#pragma once
// `--export-progress FILE` and `--import-progress FILE`: the progress snapshot as a file, so a
// player can carry progress between machines. Both run on the open preference store and print
// what they did; the return value is the process exit code.

#include <filesystem>

int ExportProgress(const std::filesystem::path& file);
// All or nothing: a damaged or foreign file changes nothing and names the bad field.
int ImportProgress(const std::filesystem::path& file);
