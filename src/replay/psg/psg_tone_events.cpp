// Decoding the events of a PSG tone channel.

#include <bit>

#include "replay/note_tables.h"
#include "replay/psg/psg_macros.h"
#include "replay/psg/psg_tone_channel.h"

namespace convzbl {
namespace {

namespace field {
constexpr uint8_t kInstrument = 0x80;
constexpr uint8_t kEnvControl = 0x40;
constexpr uint8_t kShape = 0x20;
constexpr uint8_t kNote = 0x10;
constexpr uint8_t kNoteOffsetMacro = 0x08;
constexpr uint8_t kSlide = 0x04;
constexpr uint8_t kVolumeMacro = 0x02;
constexpr uint8_t kVolume = 0x01;
}  // namespace field

constexpr uint8_t kLegato = 0x80;  // note byte bit: keep the macros running

// Slide codes 2-7 pick their speed mask from here.
constexpr uint8_t kRateMask[6] = {1, 2, 4, 8, 16, 32};

void restart_instrument(PsgChannel& c, PsgTickFlags& f) {
  if (c.ins_macro != 0 && (c.ins_macro & 0x80) == 0) {
    c.ins_pos = 0;
    f.ins_macro_restarted = 1;
  }
}
void restart_note_offset(PsgChannel& c, PsgTickFlags& f) {
  if ((c.arp_macro & 0x80) == 0) {
    c.arp_pos = 0;
    f.arp_restarted = 1;
  }
}
void restart_period_offset(PsgChannel& c, PsgTickFlags& f) {
  if ((c.bend_macro & 0x80) == 0) {
    c.bend_pos = 0;
    f.bend_restarted = 1;
  }
}
void restart_volume(PsgChannel& c, PsgTickFlags& f) {
  if ((c.vol_macro & 0x80) == 0) {
    c.vol_pos = 0;
    c.vol_fade = 0;
    f.vol_macro_restarted = 1;
  }
}

// Selections restart the macro even when it is free-running.
void select_instrument(const SongModel& song, PsgChannel& c, PsgTickFlags& f, uint32_t e) {
  c.ins_macro = (e + 1) | free_running_mark(song, kPsgInstrumentMacro, e);
  c.ins_pos = 0;
  f.ins_macro_restarted = 1;
}
void select_note_offset(const SongModel& song, PsgChannel& c, PsgTickFlags& f, uint32_t e) {
  c.arp_macro = e | free_running_mark(song, kPsgNoteOffsetMacro, e);
  c.arp_pos = 0;
  f.arp_restarted = 1;
}
void select_period_offset(const SongModel& song, PsgChannel& c, PsgTickFlags& f, uint32_t e) {
  c.bend_macro = e | free_running_mark(song, kPsgPeriodOffsetMacro, e);
  c.bend_pos = 0;
  f.bend_restarted = 1;
}
void select_volume(const SongModel& song, PsgChannel& c, PsgTickFlags& f, uint32_t e) {
  c.vol_macro = e | free_running_mark(song, kPsgVolumeMacro, e);
  c.vol_pos = 0;
  c.vol_fade = 0;
  f.vol_macro_restarted = 1;
}

// Period of a note value (note x 2) in the table the channel's notes select. Notes above
// the table fold as the pitch step folds them, so a glide ends on the period then played;
// within the table (note 0 included) the note is the index.
uint32_t note_period(const PsgChannel& c, uint32_t note_value) {
  uint32_t n = (note_value & 0xFF) >> 1;
  if (n >= kNoteIndices) n = psg_note_index(n);
  return (c.env_control & 0x80) ? envelope_period_table()[n] : period_table()[n];
}

struct ToneEvent {
  bool has_note;
  bool new_note;  // a note byte without the legato bit
};

void take_slide_byte(PsgState& psg, PsgChannel& c, PsgTickFlags& f, const ToneEvent& ev,
                     uint8_t s) {
  if ((s & 7) == 1) {
    c.slide_step = (s >> 4) * 4;
    c.slide_speed = 1;
  } else {
    c.slide_step = s >> 4;
    c.slide_speed = kRateMask[(s & 7) - 2];
  }
  f.slide_set = 1;
  const uint32_t was_sliding = c.slide_mode;
  if (!ev.has_note || ev.new_note) {
    c.slide_mode = (s & 0x08) ? 4 : 6;
    // Without a note a running slide goes on from where it is.
    if (was_sliding == 0 || ev.has_note) c.slide_offset = 0;
    return;
  }
  // A legato note glides from the previous note (and any running slide) to the new one.
  const uint32_t base = was_sliding != 0 ? c.slide_offset : 0;
  const uint32_t from = (note_period(c, psg.previous_note) + base) & 0xFFFF;
  const uint32_t to = note_period(c, c.note);
  c.slide_offset = (from - to) & 0xFFFF;
  c.slide_mode = to == from ? 0 : (to < from ? 7 : 5);
}

}  // namespace

uint32_t psg_short_event(ReplayContext& context, int ch, uint32_t track, uint32_t offset) {
  PsgChannel& c = context.state.psg.channel[ch];
  PsgTickFlags& f = context.state.psg.flags[ch];
  const uint8_t v = context.song.track_byte(track, offset);
  c.note = (v & 0x7F) * 2;
  c.slide_mode = 0;
  if (v != 0 && (v & kLegato) == 0) {
    restart_instrument(c, f);
    restart_note_offset(c, f);
    restart_period_offset(c, f);
    restart_volume(c, f);
  }
  f.note_taken = 1;
  return offset + 1;
}

uint32_t psg_masked_event(ReplayContext& context, int ch, uint32_t track, uint32_t field_offset,
                          uint8_t m) {
  const SongModel& song = context.song;
  PsgState& psg = context.state.psg;
  PsgChannel& c = psg.channel[ch];
  PsgTickFlags& f = psg.flags[ch];
  uint32_t o = field_offset;
  auto next = [&] { return song.track_byte(track, o++); };

  f.mixer_value = 0;
  ToneEvent ev{(m & field::kNote) != 0, false};
  if (ev.has_note) {
    // The note byte decides the restarts of fields that come before it.
    const uint32_t ahead = uint32_t(std::popcount(uint8_t(m & 0xE0)));
    ev.new_note = (song.track_byte(track, field_offset + ahead) & kLegato) == 0;
  }

  if (m & field::kInstrument) {
    const uint8_t d = next();
    if (d & 1) {
      c.ins_macro = 0;
      c.mixer_mode = (d >> 1) & 7;
      f.mixer_set = 1;
      f.mixer_value = uint8_t(c.mixer_mode);
    } else {
      select_instrument(song, c, f, (d >> 1) & 0x0F);
    }
  } else if (ev.new_note) {
    restart_instrument(c, f);
  }
  if (m & field::kEnvControl) c.env_control = next();
  if (m & field::kShape) c.shape_cmd = uint32_t(next()) + 1;
  if (ev.has_note) {
    psg.previous_note = uint8_t(c.note);
    c.note = (next() & 0x7F) * 2;
    f.note_taken = 1;
  }
  if (m & field::kNoteOffsetMacro) {
    select_note_offset(song, c, f, next() & 0x0F);
  } else if (ev.new_note) {
    restart_note_offset(c, f);
  }
  if (m & field::kSlide) {
    const uint8_t s = next();
    if ((s & 7) == 0) {
      select_period_offset(song, c, f, (s >> 3) & 0x0F);
      if (ev.has_note) c.slide_mode = 0;
    } else {
      take_slide_byte(psg, c, f, ev, s);
    }
  } else if (ev.new_note) {
    c.slide_mode = 0;
    restart_period_offset(c, f);
  } else if (ev.has_note) {
    c.slide_mode = 0;
  }
  if (m & field::kVolumeMacro) {
    select_volume(song, c, f, next() & 0x0F);
  } else if (ev.new_note) {
    restart_volume(c, f);
  }
  if (m & field::kVolume) {
    c.volume = next() & 0x0F;
    f.volume_set = 1;
  }
  return o;
}

}  // namespace convzbl
