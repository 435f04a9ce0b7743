/*
 * Turns text scores into tracks of events. read_score() splits the text into notes with row
 * numbers, using note_number() for each name, and scc_track() or psg_track() then walks those
 * notes once. Both keep the macros last asked for, so that after a full first event a plain note
 * costs only its note number. Bad input ends in bad_score(), which throws, so no partial track is
 * returned.
 */
#include "demos/score.h"

#include <stdexcept>
#include <string>

namespace convzbl::demos {

namespace {

// Field mask bits, in the order the fields follow.
constexpr uint8_t kSccCommand = 0x80, kSccParam1 = 0x40, kSccParam2 = 0x20;
// The same bit as kSccCommand: the first field of a PSG event is an instrument instead of a
// command.
constexpr uint8_t kPsgInstrument = 0x80;
constexpr uint8_t kNote = 0x10, kArp = 0x08, kSlide = 0x04, kVolumeMacro = 0x02, kVolume = 0x01;
constexpr uint8_t kLegato = 0x80;
constexpr uint8_t kPlaySample = 0x7F;
constexpr int kMaxRows = 64;  // an event's row is 6 bits

[[noreturn]] void bad_score(const std::string& what, std::string_view token) {
  throw std::invalid_argument(what + " \"" + std::string(token) + "\"");
}

// A legato note with a slide byte: a glide from the note before it.
Event glide(const ScoreNote& note, uint8_t portamento) {
  // Note names end at B-8, number 108, so bit 7 is free to carry the legato flag.
  return masked_event(note.row, kNote | kSlide, {uint8_t(kLegato | note.note), portamento});
}

// Appends a field that a voice may leave out (value -1).
void add_field(uint8_t& mask, Bytes& fields, uint8_t bit, int value) {
  if (value < 0) return;
  mask |= bit;
  fields.push_back(uint8_t(value));
}

}  // namespace

// A letter's position in kLetters is its semitone, with blanks where the sharps lie. "F#3" has F
// at 5, plus 1 for the sharp, so 12 * 3 + 6 + 1 = 43.
uint8_t note_number(std::string_view name) {
  static constexpr std::string_view kLetters = "C D EF G A B";
  const std::size_t letter = name.size() == 3 ? kLetters.find(name[0]) : std::string_view::npos;
  // The blank has to be refused by itself, since find() would match one of the gaps.
  if (letter == std::string_view::npos || name[0] == ' ' || (name[1] != '-' && name[1] != '#') ||
      name[2] < '0' || name[2] > '8') {
    bad_score("not a note name", name);
  }
  const int semitone = int(letter) + (name[1] == '#' ? 1 : 0);
  // E and B have no gap after them; a sharp there would give the number of the next letter, F or
  // C.
  if (name[1] == '#' && (name[0] == 'E' || name[0] == 'B')) bad_score("no such note", name);
  return uint8_t(12 * (name[2] - '0') + semitone + 1);
}

std::vector<ScoreNote> read_score(std::string_view score) {
  std::vector<ScoreNote> notes;
  int row = 0;
  std::size_t at = 0;
  while (at < score.size()) {
    if (score[at] == ' ' || score[at] == '\n') {
      ++at;
      continue;
    }
    std::size_t end = score.find_first_of(" \n", at);
    if (end == std::string_view::npos) end = score.size();
    std::string_view token = score.substr(at, end - at);
    at = end;
    // Tested before the row limit, so a bar line may still follow the 64th row.
    if (token == "|") continue;
    if (row >= kMaxRows) bad_score("more than 64 rows at", token);
    if (token == "^") {
      // A note off has no mark, so it normally leaves the voice's chord or sound as it was.
      notes.push_back({row, 0, false, 0});
    } else if (token != ".") {
      ScoreNote note{row, 0, false, 0};
      if (token[0] == '~') {
        note.legato = true;
        token.remove_prefix(1);
      }
      // With any "~" gone, four characters are a name and its mark: "~D-5m" becomes "D-5" with
      // mark m. Other lengths reach note_number(), which accepts only three.
      if (token.size() == 4) {
        note.mark = token[3];
        token.remove_suffix(1);
      }
      note.note = note_number(token);
      notes.push_back(note);
    }
    ++row;
  }
  return notes;
}

// Note offs before the first real note are written as they are and do not count as the setup.
Track scc_track(const SccVoice& voice, std::string_view score) {
  Track track;
  bool set_up = false;
  int arp = voice.arp;
  for (const ScoreNote& note : read_score(score)) {
    const auto chord = voice.chords.find(note.mark);
    // A mark that is not in the map, or no mark, keeps the current chord.
    const int wanted_arp = chord == voice.chords.end() ? arp : chord->second;
    if (note.note == 0) {
      track.push_back(short_event(note.row, 0));
    } else if (!set_up) {
      if (note.legato) bad_score("a voice cannot start with a glide", "~");
      uint8_t mask = kSccCommand | kNote | kVolume;
      Bytes fields;
      // An effect takes precedence over a sample, and a sample over an instrument. Each of the
      // first two fills the command and both parameters, hence the two extra mask bits.
      if (voice.effect) {
        mask |= kSccParam1 | kSccParam2;
        fields = {(*voice.effect)[0], (*voice.effect)[1], (*voice.effect)[2]};
      } else if (voice.sample >= 0) {
        mask |= kSccParam1 | kSccParam2;
        fields = {kPlaySample, uint8_t(voice.sample), voice.sample_speed};
      } else {
        // The instrument number is doubled, so instrument 3 is stored as 6. A voice with neither
        // effect nor sample must set it, as the default -1 would be stored as 0xFE.
        fields = {uint8_t(2 * voice.instrument)};
      }
      fields.push_back(note.note);
      // The fields carry no tags, so these calls must go in falling order of mask bits, with the
      // volume last.
      add_field(mask, fields, kArp, wanted_arp);
      // Macro 1 becomes 0x08; -1 is passed on unshifted so that add_field() leaves the field out.
      add_field(mask, fields, kSlide, voice.bend < 0 ? -1 : voice.bend << 3);  // selects it
      add_field(mask, fields, kVolumeMacro, voice.volume_macro);
      fields.push_back(voice.volume);
      track.push_back(masked_event(note.row, mask, fields));
      set_up = true;
    } else if (note.legato) {
      track.push_back(glide(note, voice.portamento));
    } else if (wanted_arp != arp) {
      // The two can differ only when a mark was found, so wanted_arp is never -1 here.
      track.push_back(masked_event(note.row, kNote | kArp, {note.note, uint8_t(wanted_arp)}));
    } else {
      track.push_back(short_event(note.row, note.note));
    }
    arp = wanted_arp;
  }
  return track;
}

// Works like scc_track(), but a mark switches the instrument and volume macro as a pair.
Track psg_track(const PsgVoice& voice, std::string_view score) {
  Track track;
  bool set_up = false;
  PsgVoice::Sound sound{voice.instrument, voice.volume_macro};
  for (const ScoreNote& note : read_score(score)) {
    const auto marked = voice.sounds.find(note.mark);
    const PsgVoice::Sound wanted = marked == voice.sounds.end() ? sound : marked->second;
    if (note.note == 0) {
      track.push_back(short_event(note.row, 0));
    } else if (!set_up) {
      if (note.legato) bad_score("a voice cannot start with a glide", "~");
      uint8_t mask = kPsgInstrument | kNote | kVolume;
      Bytes fields = {uint8_t(2 * wanted.instrument), note.note};
      add_field(mask, fields, kArp, voice.arp);
      add_field(mask, fields, kVolumeMacro, wanted.volume_macro);
      fields.push_back(voice.volume);
      track.push_back(masked_event(note.row, mask, fields));
      set_up = true;
    } else if (note.legato) {
      track.push_back(glide(note, voice.portamento));
    } else if (wanted.instrument != sound.instrument || wanted.volume_macro != sound.volume_macro) {
      // The volume macro field is always present here, so -1, which has no byte value, selects
      // entry 0.
      track.push_back(masked_event(note.row, kPsgInstrument | kNote | kVolumeMacro,
                                   {uint8_t(2 * wanted.instrument), note.note,
                                    uint8_t(wanted.volume_macro < 0 ? 0 : wanted.volume_macro)}));
    } else {
      track.push_back(short_event(note.row, note.note));
    }
    sound = wanted;
  }
  return track;
}

std::string join_bars(const std::vector<std::string>& bars) {
  std::string score;
  // The bar line left at the end takes no row, but the 64-row limit applies to the joined score.
  for (const std::string& bar : bars) score += bar + " | ";
  return score;
}

}  // namespace convzbl::demos
