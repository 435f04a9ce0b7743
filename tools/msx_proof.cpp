// The helper of replayer/rom/msx_proof.sh, which plays cartridge ROMs in an emulator:
//
//   msx_proof songs DIR SEEDS...         writes random_SEED.sng, .smp and .args (the convzbl
//                                        options of the song, one a line) for each seed
//   msx_proof log-rom VGM PLAYER ROM     a ROM whose "routine" (PLAYER, the assembled
//                                        replayer/rom/test/frame_log_player.asm) plays the
//                                        ticks of VGM as a register log: proves the loader,
//                                        the emulator run and this comparison on their own
//   msx_proof compare HZ EXPECTED.vgm EXPECTED.wav RECORDED.vgm RECORDED.wav [TICKS]
//                                        zblcheck's files against the emulator's; exit 0 when
//                                        every tick sounds the same and the audio agrees. With
//                                        TICKS, only the first TICKS ticks (a long song played
//                                        in part); a WAV named "-" skips the audio
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/cartridge_rom.h"
#include "export/rom_loader_image.h"
#include "files/file_reader.h"
#include "support/audible_state.h"
#include "support/audio_agreement.h"
#include "support/emulator_recording.h"
#include "support/random_song.h"
#include "support/signal_measure.h"
#include "support/vgm_reader.h"

namespace {

using namespace convzbl;
using namespace convzbl::testing;

constexpr uint16_t kLogPlayerOrigin = 0x4400;  // the org of frame_log_player.asm

std::vector<uint8_t> load(const std::string& name) {
  std::vector<uint8_t> bytes;
  if (!load_file(name, bytes).is_ok()) std::fprintf(stderr, "cannot read %s\n", name.c_str());
  return bytes;
}

bool save(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

int write_random_songs(const std::string& dir, const std::vector<std::string>& seeds) {
  std::filesystem::create_directories(dir);
  for (const std::string& seed : seeds) {
    const RandomSong r = random_song(uint32_t(std::stoul(seed)), RandomSongMode::song);
    const std::string base = dir + "/random_" + seed;
    std::string args;
    for (size_t i = 2; i < r.args.size(); ++i) args += r.args[i] + "\n";
    if (!save(base + ".sng", build_song(r.song)) || !save(base + ".smp", build_kit(r.kit)) ||
        !save(base + ".args", std::vector<uint8_t>(args.begin(), args.end()))) {
      return 1;
    }
  }
  return 0;
}

// The log format of frame_log_player.asm: per tick the registers that change, as the VGM
// writer chooses them, then FEh; FFh and the address of the tick the log goes on with.
std::vector<uint8_t> register_log(const ChipFrames& frames, uint32_t origin,
                                  uint32_t& loop_address) {
  std::vector<uint8_t> log;
  std::vector<uint32_t> starts;
  for (size_t i = 0; i < frames.frames.size(); ++i) {
    starts.push_back(origin + uint32_t(log.size()));
    const ChipFrame& now = frames.frames[i];
    const auto changed = [&](auto read) {
      if (i == 0 || read(now) != read(frames.frames[i - 1])) return true;
      return frames.loop_frame && i == *frames.loop_frame &&
             read(now) != read(frames.frames.back());
    };
    const auto* scc = reinterpret_cast<const uint8_t*>(&now.scc);
    for (uint8_t reg = 0; reg < sizeof now.scc; ++reg) {
      if (changed(
              [&](const ChipFrame& f) { return reinterpret_cast<const uint8_t*>(&f.scc)[reg]; })) {
        log.insert(log.end(), {reg, scc[reg]});
      }
    }
    for (uint8_t reg = 0; reg < 13; ++reg) {
      if (changed([&](const ChipFrame& f) { return f.ay[reg]; })) {
        log.insert(log.end(), {uint8_t(0xC0 + reg), now.ay[reg]});
      }
    }
    if (now.ay_shape_written) log.insert(log.end(), {0xCD, now.ay[13]});
    log.push_back(0xFE);
  }
  loop_address = frames.loop_frame ? starts[*frames.loop_frame] : 0;
  log.insert(log.end(), {0xFF, uint8_t(loop_address), uint8_t(loop_address >> 8)});
  return log;
}

int write_log_rom(const std::string& vgm_file, const std::string& player_file,
                  const std::string& rom_file) {
  const VgmReadBack expected = read_vgm(load(vgm_file));
  RomRoutineImage player;
  player.origin = kLogPlayerOrigin;
  player.bytes = load(player_file);
  player.init = kLogPlayerOrigin;
  player.tick = kLogPlayerOrigin + 3;
  player.stop = kLogPlayerOrigin + 6;
  player.sfx_init = kLogPlayerOrigin + 9;
  player.start_effect = kLogPlayerOrigin + 12;
  const RomCode code{rom_loader_image(), player};
  uint32_t loop_address = 0;
  ModuleImage log;
  log.module_name = "song";
  log.files.push_back({"log.sd", cartridge_data_start(code), {}, {}, {}});
  log.files[0].bytes = register_log(expected.frames, cartridge_data_start(code), loop_address);
  std::vector<uint8_t> rom;
  const Status status = build_song_rom(code, log, SampleFiles{}, rom);
  if (!status.is_ok()) {
    std::printf("%s\n", status.message().c_str());
    return 1;
  }
  return save(rom_file, rom) ? 0 : 1;
}

int compare(int hz, const std::string& expected_vgm, const std::string& expected_wav,
            const std::string& recorded_vgm, const std::string& recorded_wav, size_t tick_limit) {
  VgmReadBack expected = read_vgm(load(expected_vgm));
  if (expected.frames.frames.size() > tick_limit) {
    expected.frames.frames.resize(tick_limit);
    expected.frames.loop_frame.reset();
  }
  const RecordedTicks recorded = recorded_ticks(load(recorded_vgm), hz);
  if (!recorded.error.empty()) {
    std::printf("FAIL %s: %s\n", recorded_vgm.c_str(), recorded.error.c_str());
    return 1;
  }
  // The module's ticks must sound the same, every one of them. After them the routine plays
  // the loop again from the state the song's end left, which the decoder does not model (its
  // VGM simply repeats the loop's ticks): that pass is compared and reported, not required.
  const std::vector<ChipFrame>& first_pass = expected.frames.frames;
  std::vector<ChipFrame> loop_pass;
  if (expected.frames.loop_frame) {
    loop_pass.assign(first_pass.begin() + long(*expected.frames.loop_frame), first_pass.end());
  }
  const auto compare_ticks = [&](const std::vector<ChipFrame>& wanted, size_t from,
                                 size_t& compared, size_t& exact, size_t& heard_same) {
    std::string first;
    compared =
        std::min(wanted.size(), recorded.frames.size() > from ? recorded.frames.size() - from : 0);
    exact = heard_same = 0;
    for (size_t k = 0; k < compared; ++k) {
      const ChipFrame& got = recorded.frames[from + k];
      if (same_written_registers(wanted[k], got)) ++exact;
      const std::string what = audible_difference(wanted[k], got);
      if (what.empty()) {
        ++heard_same;
      } else if (first.empty()) {
        first = "tick " + std::to_string(from + k) + ": " + what;
      }
    }
    return first;
  };
  size_t compared = 0, exact = 0, heard_same = 0;
  const std::string first_difference = compare_ticks(first_pass, 0, compared, exact, heard_same);
  const bool ok = first_difference.empty() && compared == first_pass.size();
  std::printf(
      "%s registers: %zu of the module's %zu ticks recorded, %zu sound the same, %zu with "
      "every register equal%s; interrupt every %.2f samples\n",
      ok ? "ok" : "FAIL", compared, first_pass.size(), heard_same, exact,
      first_difference.empty() ? "" : ("; first heard difference at " + first_difference).c_str(),
      recorded.tick_samples);
  if (!loop_pass.empty()) {
    size_t loop_compared = 0, loop_exact = 0, loop_same = 0;
    const std::string loop_difference =
        compare_ticks(loop_pass, first_pass.size(), loop_compared, loop_exact, loop_same);
    std::printf(
        "   loop played again: %zu ticks recorded, %zu sound as the first time%s\n", loop_compared,
        loop_same,
        loop_difference.empty() ? "" : ("; first difference at " + loop_difference).c_str());
  }

  if (expected_wav == "-" || recorded_wav == "-") return ok ? 0 : 1;
  uint32_t rate = 0;
  const std::vector<int16_t> mine = wav_samples(load(expected_wav));
  const std::vector<int16_t> theirs = wav_mono(load(recorded_wav), rate);
  if (rate != 44100) {
    std::printf("FAIL audio: the recording runs at %u samples a second, not 44100\n", rate);
    return 1;
  }
  const double per_tick = 44100.0 / hz;
  const int audio_ticks =
      int(std::min(double(mine.size()) / per_tick,
                   (double(theirs.size()) - recorded.first_write) / recorded.tick_samples));
  const AudioTrack expected_audio{&mine, 0, per_tick};
  AudioTrack recorded_audio{&theirs, recorded.first_write, recorded.tick_samples};
  // The recording's clock starts with the command, the log's with its first write (the BIOS
  // sets the PSG up some tens of milliseconds after reset): the audio starts up to a quarter
  // of a second later than the log says.
  recorded_audio.first_tick =
      aligned_first_tick(expected_audio, recorded_audio, 44100 / 4, int(first_pass.size()));
  const AudioAgreement a =
      audio_agreement(expected_audio, recorded_audio, std::min(audio_ticks, int(compared)), 5);
  // Two chip models mix and filter differently: on the demos the emulator and the preview
  // agree to 0.954 or more in both measures (the demo's loudness). Rendered by one model, the demo
  // with one SCC channel silenced falls to 0.905-0.946 in loudness or 0.929 in spectrum, a square
  // wave in place of the melody's waveform to 0.879 in loudness, notes two semitones off to 0.80 in
  // spectrum, one tick in a hundred played twice to 0.65 in loudness.
  // A song that stays silent is heard as silent by both, or it is not.
  constexpr double kSilence = 8;  // RMS of the loudest window, in 16-bit steps
  const bool silent = a.expected_loudest < kSilence && a.actual_loudest < kSilence;
  const bool audio_ok =
      silent || (a.loudness_correlation >= 0.95 && a.spectrum_correlation >= 0.95);
  if (silent) std::printf("   both renderings are silent\n");
  std::printf(
      "%s audio from sample %.0f of the recording: %d windows of 5 ticks (%d loud): loudness "
      "correlation %.3f, spectrum "
      "correlation %.3f, strongest band agreed in %.0f%%\n",
      audio_ok ? "ok" : "FAIL", recorded_audio.first_tick, a.windows, a.loud_windows,
      a.loudness_correlation, a.spectrum_correlation, 100 * a.strongest_band_agreed);
  return ok && audio_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "songs") {
    return write_random_songs(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  }
  if (args.size() == 4 && args[0] == "log-rom") return write_log_rom(args[1], args[2], args[3]);
  if ((args.size() == 6 || args.size() == 7) && args[0] == "compare") {
    const size_t ticks = args.size() == 7 ? std::stoul(args[6]) : SIZE_MAX;
    return compare(std::stoi(args[1]), args[2], args[3], args[4], args[5], ticks);
  }
  std::printf(
      "Usage: msx_proof songs DIR SEEDS... | log-rom VGM PLAYER ROM | compare HZ "
      "EXPECTED.vgm EXPECTED.wav RECORDED.vgm RECORDED.wav\n");
  return 2;
}
