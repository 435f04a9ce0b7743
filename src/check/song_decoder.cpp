// A song module played position by position: the position table names, for every channel,
// the pattern list and (SCC) the wave list of each position; the channel machines read them
// tick by tick.

#include <cstdio>
#include <string>
#include <vector>

#include "check/module_decoder.h"
#include "check/wave_list_player.h"
#include "output/song_module.h"
#include "replay/replay_clock.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

namespace {

constexpr uint32_t kRowBytes = 32;  // 16 words

// One row of the table: word 0 is the length in ticks, words 1 to 10 alternate pattern list and
// wave list per SCC channel, 11 to 13 are the tone lists, 14 the noise list and 15 the envelope
// list.
struct PositionRow {
  uint32_t length = 0;
  std::array<uint32_t, kSccChannels> scc_list{}, wave_list{};
  std::array<uint32_t, kToneChannels> tone_list{};
  uint32_t noise_list = 0, envelope_list = 0;
};

// Collects rows until one has length 0; the word after that zero is the address of the row to loop
// to. With the table at 8000h, a loop address of 8040h is 64 bytes in, so position 2, and needs at
// least three rows.
Status read_position_table(const ModuleMemory& data, uint32_t start, std::vector<PositionRow>& rows,
                           uint32_t& loop_position) {
  for (uint32_t at = start;; at += kRowBytes) {
    uint16_t words[16] = {};
    uint16_t length = 0;
    Status status = data.word(at, length);
    if (!status.is_ok()) return Status::fail("Position table has no end row");
    if (length == 0) {
      uint16_t loop = 0;
      status = data.word(at + 2, loop);
      if (!status.is_ok()) return status;
      // This wraps when loop lies below start, so the test for that comes first in the condition
      // below. The range test is left out for a table without rows, where even offset 0 would fail
      // it.
      const uint32_t offset = uint32_t(loop) - start;
      if (loop < start || offset % kRowBytes != 0 ||
          (offset / kRowBytes >= rows.size() && !rows.empty())) {
        return Status::fail("Loop address " + hex_address(loop) + " is not a position");
      }
      loop_position = offset / kRowBytes;
      return Status::ok();
    }
    // Word 0 is already read as the length. The loop stops at the first word that cannot be read,
    // so a row cut off by the end of the data is never stored.
    for (int i = 1; i < 16 && status.is_ok(); ++i) status = data.word(at + 2 * i, words[i]);
    if (!status.is_ok()) return status;
    PositionRow row;
    row.length = length;
    for (int k = 0; k < kSccChannels; ++k) {
      row.scc_list[k] = words[1 + 2 * k];
      row.wave_list[k] = words[2 + 2 * k];
    }
    for (int k = 0; k < kToneChannels; ++k) row.tone_list[k] = words[11 + k];
    row.noise_list = words[14];
    row.envelope_list = words[15];
    rows.push_back(row);
  }
}

// The waveform block: waveform n is the n-th 32 bytes after sccwaves.
struct WaveBlock {
  // Not owned: the memory must outlive the block.
  const ModuleMemory* memory = nullptr;
  uint32_t start = 0;
  int32_t count = 0;
  std::vector<int32_t> pooled;  // pool index of block waveform n, -1 not read yet
};

// Gives the pool index of block waveform n, reading its 32 bytes on first use only; n = 3 starts
// 96 bytes into the block. The result is not n itself: two equal waveforms of the block share one
// pool index. `index` is set only on success.
Status block_waveform(WaveBlock& block, int32_t n, WavePool& pool, int32_t& index) {
  if (n < 0 || n >= block.count) {
    return Status::fail("Wave list names waveform " + std::to_string(n) + ", the module holds " +
                        std::to_string(block.count));
  }
  if (block.pooled[std::size_t(n)] < 0) {
    WaveBytes wave{};
    for (uint32_t i = 0; i < 32; ++i) {
      Status status = block.memory->byte(block.start + 32 * uint32_t(n) + i, wave[i]);
      if (!status.is_ok()) return status;
    }
    block.pooled[std::size_t(n)] = pool.insert(wave);
  }
  index = block.pooled[std::size_t(n)];
  return Status::ok();
}

// Puts the stream, channel and position in front of a message that knows only the code address.
Status channel_fault(const Status& status, const char* stream, int channel, uint32_t position) {
  return Status::fail(std::string(stream) + " channel " + std::to_string(channel) + ", position " +
                      std::to_string(position) + ": " + status.message());
}

}  // namespace

// The candidate index is the pool size before the wave is added, so it is the place push_back then
// fills. For a wave already known, emplace changes nothing and the earlier index is returned;
// equal waves therefore have equal indices within one pool.
int32_t WavePool::insert(const WaveBytes& wave) {
  const auto [it, inserted] = index_.emplace(wave, int32_t(waves_.size()));
  if (inserted) waves_.push_back(wave);
  return it->second;
}

// Reads the position table first, then runs one machine per channel through all positions, tick by
// tick. After a failure `song` may hold the ticks decoded up to that point, so it is usable only
// when the status is ok.
Status decode_song_module(const ModuleImage& image, const SampleFiles& samples, SongStreams& song) {
  if (image.module_name != "song") {
    return Status::fail("Module " + image.module_name + " is not a song module");
  }
  ModuleLabel position_label, waves_label;
  Status status = find_label(image, "position", position_label);
  if (status.is_ok()) status = find_label(image, "sccwaves", waves_label);
  if (!status.is_ok()) return status;
  const ModuleMemory data(image, position_label.file);
  // Fifteen bits of a reference tell apart 32 KiB of addresses; past that, a reference names
  // two places of the data and the routine cannot know which.
  if (int64_t(data.file().bytes.size()) > kSongDataReach) {
    return Status::fail(song_data_past_reach(int64_t(data.file().bytes.size())));
  }
  const ModuleMemory wave_memory(image, waves_label.file);

  WaveBlock block;
  block.memory = &wave_memory;
  block.start = waves_label.address;
  // The end label counts only when it is in the same file as the waveforms, since addresses of
  // different files cannot be subtracted; otherwise the block reaches to the end of its file.
  const auto end_label = image.labels.find("sccwavesend");
  const ModuleFile& wave_file = wave_memory.file();
  const uint32_t wave_end =
      end_label != image.labels.end() && end_label->second.file == waves_label.file
          ? end_label->second.address
          : wave_file.origin + uint32_t(wave_file.bytes.size());
  // Only whole waveforms count: 1000 bytes give 31. The test keeps the unsigned difference from
  // wrapping when the end is not above the start.
  block.count = wave_end > block.start ? int32_t((wave_end - block.start) / 32) : 0;
  block.pooled.assign(std::size_t(block.count), -1);

  std::vector<PositionRow> rows;
  status = read_position_table(data, position_label.address, rows, song.loop_position);
  if (!status.is_ok()) return status;
  uint64_t total = 0;
  // The sum is 64 bits wide and is checked before anything is reserved, so a damaged length word
  // cannot cause a huge allocation or a very long run.
  for (const PositionRow& row : rows) total += row.length;
  if (total > kTickLimit) {
    return Status::fail("Module plays " + std::to_string(total) + " ticks, more than " +
                        std::to_string(kTickLimit));
  }

  // Declared outside the position loop because periods, volumes, remembered deltas and playing
  // samples carry over from one position to the next; only the lists are restarted.
  std::array<SccChannelPlayer, kSccChannels> scc{};
  std::array<WaveListPlayer, kSccChannels> waves{};
  std::array<ToneChannelPlayer, kToneChannels> tone{};
  NoisePlayer noise;
  EnvelopePlayer envelope;
  std::vector<CodeStream> scc_codes(kSccChannels, CodeStream(data));
  std::vector<CodeStream> tone_codes(kToneChannels, CodeStream(data));
  CodeStream noise_codes(data), envelope_codes(data);
  ClockState clock{};

  song.ticks.clear();
  song.ticks.reserve(std::size_t(total));
  song.position_ticks.clear();
  // A rest or repeat must end with its position. Left pending, it would use up ticks of the next
  // position before its new list is read.
  const auto run_out = [](const PendingTicks& p) { return p.rest == 0 && p.repeat == 0; };
  for (uint32_t p = 0; p < rows.size(); ++p) {
    const PositionRow& row = rows[p];
    // The start is the number of ticks decoded so far: lengths 16 and 32 put the first three
    // positions at 0, 16 and 48.
    song.position_ticks.push_back(uint32_t(song.ticks.size()));
    for (int k = 0; k < kSccChannels; ++k) {
      if (!run_out(scc[k].pending)) {
        return channel_fault(Status::fail("codes run past the position"), "SCC", k, p);
      }
      scc_codes[k].start_list(row.scc_list[k]);
      status = waves[k].start_list(row.wave_list[k]);
      if (!status.is_ok()) return channel_fault(status, "SCC", k, p);
    }
    for (int k = 0; k < kToneChannels; ++k) {
      if (!run_out(tone[k].pending)) {
        return channel_fault(Status::fail("codes run past the position"), "PSG tone", k, p);
      }
      tone_codes[k].start_list(row.tone_list[k]);
    }
    if (!run_out(noise.pending) || !run_out(envelope.pending)) {
      return channel_fault(Status::fail("codes run past the position"), "PSG noise/envelope", 0, p);
    }
    noise_codes.start_list(row.noise_list);
    envelope_codes.start_list(row.envelope_list);

    for (uint32_t i = 0; i < row.length; ++i) {
      // Advances once per tick, before the channels, because play_sample_frame tests this phase
      // against the speed mask and all SCC channels must see the same value.
      update_tick_phase(clock);
      TickValues tick;
      for (int k = 0; k < kSccChannels; ++k) {
        // The codes come first since they can start or stop a sample in this very tick. The wave
        // list advances even while a sample plays, which keeps it in step for when the sample
        // ends.
        status = scc[k].tick(scc_codes[k]);
        if (status.is_ok()) status = play_sample_frame(scc[k].sample, samples, clock.tick_phase);
        if (status.is_ok()) status = waves[k].tick(data);
        SccVoice& voice = tick.scc[k];
        // Tested after the frame step, which clears `playing` at the sample's end word; the
        // channel then falls back to its wave list in the same tick.
        if (status.is_ok() && scc[k].sample.playing) {
          voice.sample = scc[k].sample.number;
          voice.wave = song.waves.insert(scc[k].sample.frame);
        } else if (status.is_ok() && waves[k].current >= 0) {
          status = block_waveform(block, waves[k].current, song.waves, voice.wave);
        } else {
          // Until a wave list sets one, a channel plays the zeros the chip starts with.
          voice.wave = song.waves.insert(WaveBytes{});
        }
        // Each step above is skipped once one has failed, so this single test catches them all.
        if (!status.is_ok()) return channel_fault(status, "SCC", k, p);
        // The machines add deltas in signed 32-bit values. The casts keep the low bits and do not
        // clamp: a volume of -1 becomes 255, not 0.
        voice.period = uint16_t(scc[k].period);
        voice.volume = uint8_t(scc[k].volume);
      }
      for (int k = 0; k < kToneChannels; ++k) {
        status = tone[k].tick(tone_codes[k]);
        if (!status.is_ok()) return channel_fault(status, "PSG tone", k, p);
        tick.tone[k] = ToneVoice{uint16_t(tone[k].period), uint8_t(tone[k].volume), tone[k].mixer};
      }
      status = noise.tick(noise_codes);
      if (!status.is_ok()) return channel_fault(status, "PSG noise", 0, p);
      status = envelope.tick(envelope_codes);
      if (!status.is_ok()) return channel_fault(status, "PSG envelope", 0, p);
      tick.noise_period = noise.period;
      tick.marker = noise.marker;
      tick.envelope_period = uint16_t(envelope.period);
      tick.shape = envelope.shape;
      tick.shape_written = envelope.shape_written;
      song.ticks.push_back(tick);
    }
  }
  return Status::ok();
}

}  // namespace convzbl
