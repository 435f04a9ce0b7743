// Fuzz target: the song parser alone, on arbitrary bytes. It must accept, reject or fail with
// one message, never read past the bytes or write past a slot of the model.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "song/song_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // One model for every input: a fresh 8 MiB track store per input would cost more than the
  // parse. The parser writes every slot it declares, so nothing carries from one input over.
  static const auto song = std::make_unique<convzbl::SongModel>();
  convzbl::SongVerdict verdict = convzbl::SongVerdict::rejected;
  const convzbl::Status status = convzbl::parse_song({data, size}, *song, verdict);
  // A failure always names its problem.
  if (!status.is_ok() && status.message().empty()) __builtin_trap();
  return 0;
}
