/*
 * Both readers load the file, parse it, then judge the outcome: a failure travels in the Status,
 * while a file of the wrong kind gives an ok Status and a warning.
 */
#include "conversion/input_files.h"

#include "files/file_reader.h"
#include "song/kit_parser.h"

namespace convzbl {

Status read_kit_file(const std::string& name, std::vector<uint8_t>& bytes, SampleKit& kit,
                     std::vector<std::string>& warnings) {
  // Loading failures carry their own reason; a parse failure is the file's content.
  Status status = load_file(name, bytes);
  if (!status.is_ok()) return status;
  status = naming_file(name, parse_kit(bytes, kit));
  // The warning needs an ok status, so a failed parse is reported once, by its Status.
  if (status.is_ok() && !kit.valid) {
    warnings.push_back(name +
                       " is not a sample kit (it does not begin with \"ZBL\"); the song is "
                       "converted without samples");
  }
  return status;
}

Status read_song_file(const std::string& name, std::vector<uint8_t>& bytes, SongModel& song,
                      SongVerdict& verdict, std::vector<std::string>& warnings) {
  // Set before loading, so a file that cannot be read leaves rejected instead of the verdict of an
  // earlier call.
  verdict = SongVerdict::rejected;
  Status status = load_file(name, bytes);
  if (!status.is_ok()) return status;
  status = naming_file(name, parse_song(bytes, song, verdict));
  if (status.is_ok() && verdict == SongVerdict::rejected) {
    warnings.push_back(name +
                       " is not a song (it does not begin with \"ZBL\", or bit 7 of its flag "
                       "byte is set); nothing is converted");
  }
  return status;
}

}  // namespace convzbl
