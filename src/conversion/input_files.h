#pragma once
// Loading and parsing the two input files, as both programs do, so that a failure names the
// file it concerns: "tune.sng: Song file ends early: ..." for standard error.
//
// A kit file that is not a kit and a song file that is not a song are no failures; each
// leaves one warning line, as the run then goes on without samples or converts nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"
#include "song/sample_kit.h"
#include "song/song_model.h"
#include "song/song_parser.h"

namespace convzbl {

// `bytes` keeps the file's contents for the run.
Status read_kit_file(const std::string& name, std::vector<uint8_t>& bytes, SampleKit& kit,
                     std::vector<std::string>& warnings);

Status read_song_file(const std::string& name, std::vector<uint8_t>& bytes, SongModel& song,
                      SongVerdict& verdict, std::vector<std::string>& warnings);

}  // namespace convzbl
