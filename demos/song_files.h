#pragma once
// Writes built song and kit files into a directory (created when missing), for the tools that
// put the project's own songs on disk.

#include <string>
#include <utility>
#include <vector>

#include "demos/song_builder.h"

namespace convzbl::demos {

using NamedFile = std::pair<std::string, Bytes>;  // file name inside the directory, bytes

// Writes every file; returns "" or one line naming what failed.
std::string write_song_files(const std::string& directory, const std::vector<NamedFile>& files);

}  // namespace convzbl::demos
