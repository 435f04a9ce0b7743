/*
 * Turns a checked module into chip frames and writes them as a VGM log, a WAV preview or both. The
 * tick rate is read from the options first and then passed to every later step, so that the
 * silences, the files and the reported durations agree. Both files are made from the same frames.
 */
#include "cli/listening_files.h"

#include <cstdio>

#include "export/effect_sequence.h"
#include "export/vgm_writer.h"
#include "export/wav_writer.h"
#include "files/file_writer.h"

namespace convzbl {

namespace {

std::string seconds(size_t frames, FrameRate rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", double(frames) / frames_per_second(rate));
  return text;
}

// As zblcheck announces every file it writes.
std::string wrote(const std::string& name, const std::vector<uint8_t>& bytes) {
  return "Wrote " + name + " (" + std::to_string(bytes.size()) + " bytes): ";
}

}  // namespace

Status listening_frame_rate(const CheckCommandLine& line, FrameRate& rate) {
  // Set before the option is looked at, so the rate is 60 Hz when the option is absent and also
  // after a failure.
  rate = FrameRate::hz60;
  const std::string* value = line.value("--hz");
  if (value == nullptr || *value == "60") return Status::ok();
  if (*value == "50") {
    rate = FrameRate::hz50;
    return Status::ok();
  }
  return Status::fail("Option --hz takes 50 or 60, not " + *value);
}

ChipFrames listening_frames(const CheckOutcome& outcome, FrameRate rate) {
  // The module name alone decides the case: any name but "sfx0" is played as a song, and the
  // effect tables are then not read.
  if (outcome.image.module_name != "sfx0") return song_chip_frames(outcome.song);
  std::vector<ChipFrames> effects;
  for (const Effect& effect : outcome.effects.scc) {
    effects.push_back(effect_chip_frames(effect, outcome.effects.waves, /*scc=*/true));
  }
  for (const Effect& effect : outcome.effects.psg) {
    effects.push_back(effect_chip_frames(effect, outcome.effects.waves, /*scc=*/false));
  }
  // The rate is needed here because a second of silence is a different number of ticks at 50 and
  // at 60 Hz.
  return chain_effects(effects, rate);
}

Status write_listening_files(const CheckCommandLine& line, FrameRate rate,
                             const CheckOutcome& outcome, const std::string& title,
                             std::vector<std::string>& report) {
  const std::string* vgm_file = line.value("--vgm");
  const std::string* wav_file = line.value("--wav");
  // Leaves before the frames are built, so a run that asks for neither file does none of this
  // work.
  if (vgm_file == nullptr && wav_file == nullptr) return Status::ok();
  Status status = Status::ok();

  const ChipFrames frames = listening_frames(outcome, rate);
  const std::string rate_text = std::to_string(frames_per_second(rate)) + " Hz";
  if (vgm_file != nullptr) {
    const std::vector<uint8_t> vgm = write_vgm(frames, rate, title);
    status = write_file({*vgm_file, vgm});
    // A failure here also skips the WAV file. If the WAV file fails later, the VGM file stays
    // written and its report line stays in the list.
    if (!status.is_ok()) return status;
    std::string text = wrote(*vgm_file, vgm) + std::to_string(frames.frames.size()) + " ticks at " +
                       rate_text + ", " + seconds(frames.frames.size(), rate);
    if (frames.loop_frame) text += ", looping to tick " + std::to_string(*frames.loop_frame);
    report.push_back(text);
  }
  if (wav_file != nullptr) {
    const std::vector<uint8_t> wav = write_wav(frames, rate);
    status = write_file({*wav_file, wav});
    if (!status.is_ok()) return status;
    // Counts the looped part twice: 600 frames looping to 200 give 600 + 400 = 1000, reported as
    // 20.0 s at 50 Hz. The VGM line counts the same frames once, so the two durations differ for a
    // looping song.
    const size_t played =
        frames.frames.size() + (frames.loop_frame ? frames.frames.size() - *frames.loop_frame : 0);
    report.push_back(wrote(*wav_file, wav) + seconds(played, rate) + " at " + rate_text +
                     (frames.loop_frame ? ", the loop played once more" : ""));
  }
  return Status::ok();
}

}  // namespace convzbl
