#include "output/song_module.h"

#include "output/emitters.h"
#include "output/sample_info.h"
#include "output/stream_sections.h"

namespace convzbl {

namespace {

void emit_blanks(OutputBuffer& out, int count) {
  for (int i = 0; i < count; ++i) emit_newline(out);
}

// The assembler stops reading its source at a zero byte and starts a new line at CR or LF, so
// those title bytes become spaces; the line keeps all 32 title characters.
void write_title_line(const SongHeader& header, OutputBuffer& out) {
  emit_text(out, "; song title: ");
  for (uint8_t byte : header.title) {
    out.append(byte == 0 || byte == 13 || byte == 10 ? uint8_t{' '} : byte);
  }
  emit_newline(out);
}

void write_output_directive(std::string_view base_name, std::string_view extension,
                            OutputBuffer& out) {
  emit_text(out, "  output ");
  emit_text(out, base_name);
  emit_line(out, extension);
}

void write_phase_address(uint32_t phase_address, OutputBuffer& out) {
  emit_text(out, "  phase ");
  emit_word_value(out, phase_address);
  emit_newline(out);
}

// Labels keep the waveform's index in the table, so skipped waveforms leave gaps.
void write_waveforms(const WaveTables& waves, bool all_waveforms, OutputBuffer& out) {
  for (int32_t i = 0; i < waves.wave_count; ++i) {
    // The index i still advances for a skipped waveform: with waveform 1 unused, the labels run
    // w0000, w0002.
    if (!all_waveforms && !waves.wave_used[i]) continue;
    emit_label(out, "w", uint32_t(i));
    emit_text(out, " \\");
    emit_byte_directive(out);
    for (int b = 0; b < kWaveBytes; ++b) {
      // Commas go in front of all values but the first, so the line does not end in one.
      if (b > 0) emit_comma(out);
      emit_byte_value(out, waves.wave_table[i][b]);
    }
    emit_newline(out);
  }
}

void emit_list_name(OutputBuffer& out, std::string_view prefix, int32_t list) {
  emit_label(out, prefix, uint32_t(list));
}

// One line per position: its length in ticks and the lists each channel plays in it.
void write_position_table(const SongModuleInput& in, OutputBuffer& out) {
  const int32_t pn = in.positions.pn;
  // Positions in the table count from 0 at the first converted one, while the song's own numbers
  // may start higher, so the restart position is converted before it is compared with p.
  const int32_t loop = loop_index(in.start_position, in.restart_position, pn);
  for (int32_t p = 0; p < pn; ++p) {
    // The label gets a line of its own in front of the position's words, so it names the address
    // of that position's length.
    if (p == loop) emit_line(out, ".loop");
    emit_word_directive(out);
    emit_word_value(out, uint32_t(in.positions.pos_length[p]));
    // Each line has 16 words in a fixed order: the length, five pairs of SCC list and wave list,
    // three tone lists, one noise list and one envelope list. Adding or moving a column changes
    // the layout the replay reads.
    for (int k = 0; k < 5; ++k) {
      emit_comma(out);
      emit_list_name(out, "cl", in.scc.track_list[k][p]);
      emit_comma(out);
      emit_list_name(out, "wl", in.waves.wave_track[k][p]);
    }
    for (int k = 0; k < 3; ++k) {
      emit_comma(out);
      emit_list_name(out, "al", in.tone.track_list[k][p]);
    }
    emit_comma(out);
    emit_list_name(out, "nl", in.noise.track_list[0][p]);
    emit_comma(out);
    emit_list_name(out, "ml", in.envelope.track_list[0][p]);
    emit_newline(out);
  }
  // With no positions the loop label marks the end of the table, where the replay finds
  // the zero length that stops it.
  if (pn == 0) emit_line(out, ".loop");
  // The zero stands where the next position's length would be and ends the table; the word after
  // it holds the address to continue from.
  emit_line(out, "  word 00000h,.loop");
  emit_blanks(out, 2);
}

void open_section(std::string_view label, OutputBuffer& out) {
  emit_rule(out);
  emit_line(out, label);
  emit_newline(out);
}

// Each stream's pattern lists come before its parts, and the SCC wave lists follow the SCC parts.
// The kind passed along must belong to the tables beside it, because it selects both the label
// letter and the code lengths.
void write_data_sections(const SongModuleInput& in, OutputBuffer& out) {
  open_section("sccpatlist", out);
  write_pattern_lists(in.scc, StreamKind::scc, out);
  emit_blanks(out, 2);
  open_section("sccparts", out);
  write_parts(in.scc, StreamKind::scc, out);
  emit_blanks(out, 2);
  open_section("sccwavlist", out);
  write_wave_lists(in.waves, out);
  emit_blanks(out, 2);
  open_section("aypatlist", out);
  write_pattern_lists(in.tone, StreamKind::tone, out);
  emit_blanks(out, 2);
  open_section("ayparts", out);
  write_parts(in.tone, StreamKind::tone, out);
  emit_blanks(out, 2);
  open_section("ay_noise_patlist", out);
  write_pattern_lists(in.noise, StreamKind::noise, out);
  emit_blanks(out, 2);
  open_section("ay_noise_parts", out);
  write_parts(in.noise, StreamKind::noise, out);
  emit_blanks(out, 2);
  open_section("ay_am_patlist", out);
  write_pattern_lists(in.envelope, StreamKind::envelope, out);
  emit_blanks(out, 2);
  open_section("ay_am_parts", out);
  write_parts(in.envelope, StreamKind::envelope, out);
  emit_blanks(out, 1);
}

}  // namespace

int64_t song_data_bytes(const SongModuleInput& in) {
  // A position is a word of its length and fifteen list references; the table ends with a
  // zero word and the loop reference.
  const int64_t position_table = int64_t(in.positions.pn) * 16 * 2 + 4;
  return position_table + pattern_list_bytes(in.scc) + part_bytes(in.scc, StreamKind::scc) +
         wave_list_bytes(in.waves) + pattern_list_bytes(in.tone) +
         part_bytes(in.tone, StreamKind::tone) + pattern_list_bytes(in.noise) +
         part_bytes(in.noise, StreamKind::noise) + pattern_list_bytes(in.envelope) +
         part_bytes(in.envelope, StreamKind::envelope);
}

std::string song_data_past_reach(int64_t bytes) {
  return "Song data takes " + std::to_string(bytes) + " bytes, more than the " +
         std::to_string(kSongDataReach) + " that two-byte references reach";
}

std::string_view module_base_name(std::string_view song_file) {
  const std::size_t slash = song_file.rfind('\\');
  std::string_view name = slash == std::string_view::npos ? song_file : song_file.substr(slash + 1);
  std::size_t from = 0;
  while (name.substr(from, 2) == "./" || name.substr(from, 3) == "../") {
    from += name[from + 1] == '/' ? 2 : 3;
  }
  return name.substr(0, name.find('.', from));
}

int32_t loop_index(int32_t start_position, int32_t restart_position, int32_t position_count) {
  // With start 4 and 10 positions, restart 6 gives 2, while restart 3 gives -1 and restart 14
  // gives 10, both outside the table and so turned into 0. With no positions the result is 0 as
  // well, which matches no line of the table.
  const int32_t loop = restart_position - start_position;
  return loop < 0 || loop >= position_count ? 0 : loop;
}

void write_song_module(const SongModuleInput& in, OutputBuffer& out) {
  const std::string_view base_name = module_base_name(in.song_file);
  const bool waves_ahead = in.settings.waves_ahead;

  emit_line(out, "; Zembrel replay format ");
  write_title_line(in.header, out);
  emit_newline(out);
  emit_cad_block(out);
  emit_line(out, "  module song");
  emit_newline(out);
  // Without a used sample the whole table is left out, not written with 16 unused rows.
  if (in.kit.samples_used) {
    emit_blanks(out, 2);
    write_sample_info(in.kit, in.settings, out);
  }

  emit_blanks(out, 2);
  write_output_directive(base_name, ".wd", out);
  // Only when the waveforms go ahead do they get the phase address from the settings; otherwise
  // the song data takes it further down.
  if (waves_ahead) {
    emit_newline(out);
    write_phase_address(in.settings.phase_address, out);
    emit_newline(out);
  }
  emit_rule(out);
  emit_line(out, "sccwaves");
  emit_newline(out);
  write_waveforms(in.waves, in.settings.wave_optimisation, out);
  // The song data is phased at sccwavesend when the waveforms go ahead of it, so the label
  // is written even when there are no waveforms.
  if (in.waves.wave_count != 0 || waves_ahead) {
    if (waves_ahead) emit_line(out, "sccwavesend");
    emit_newline(out);
  }
  // Ends the waveforms' phase before the song data opens its own.
  if (waves_ahead) emit_line(out, "  dephase");

  emit_blanks(out, 2);
  write_output_directive(base_name, ".sd", out);
  emit_newline(out);
  if (waves_ahead) {
    // Continues at the address where the waveforms ended, so both files can lie in memory one
    // after the other.
    emit_line(out, "  phase sccwavesend");
  } else {
    write_phase_address(in.settings.phase_address, out);
  }
  emit_newline(out);

  emit_rule(out);
  emit_line(out, "position ");
  emit_newline(out);
  write_position_table(in, out);
  write_data_sections(in, out);

  emit_rule(out);
  emit_newline(out);
  emit_line(out, "songdataend");
  emit_newline(out);
  // Closes the song data's phase, which was opened in either branch above, so this one needs no
  // condition.
  emit_line(out, "  dephase");
  emit_newline(out);
  emit_line(out, "  endmodule ");
}

}  // namespace convzbl
