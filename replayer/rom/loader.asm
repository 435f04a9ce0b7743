; Cartridge loader for a converted module: a 32 KiB ROM at 4000h-BFFFh in any slot.
;
; At boot it finds the SCC+ cartridge in any slot or subslot, selects it in page 2 for good,
; puts it in SCC+ mode and copies the part of the data that lies at 8000h and up from the
; ROM's own page 2 into the cartridge's RAM at the same addresses (so the module, phased for
; that range, runs on without relocation). Then it hooks the VDP interrupt and plays: a song
; from its first tick on (the routine loops it), or an effect bank as its effects one after
; another with a second of silence between any two (the routine stopped for it), over and
; over.
;
; The ROM writer fills the parameter block at 4010h; this source does not know the song.

ENASLT  equ 0024h       ; A = slot id, H = page in its two top bits
RSLREG  equ 0138h       ; A = primary slot register
MSXID1  equ 002Bh       ; bit 7 set: the machine interrupts 50 times a second, else 60
VDP_READ_PORT equ 0006h ; the VDP's data port for reading; its status register is the next
EXPTBL  equ 0FCC1h      ; per primary slot: bit 7 set when it is expanded
SLTTBL  equ 0FCC5h      ; per primary slot: its secondary slot register as last written
H_TIMI  equ 0FD9Fh      ; called by the BIOS on every VDP interrupt

; SCC+ cartridge, seen in page 2
SCC_MODE  equ 0BFFEh    ; bit 5: SCC+ mode; bit 4: every bank is writable RAM
BANK2     equ 9000h     ; selects the segment at 8000h-9FFFh (3Fh: SCC at 9800h in SCC mode)
BANK3     equ 0B000h    ; selects the segment at A000h-BFFFh (bit 7: SCC+ at B800h)
SCC_WAVE0 equ 9800h     ; channel 0's first waveform byte in SCC mode...
SCCP_WAVE0 equ 0B800h   ; ...and the same byte in SCC+ mode
MODE_SCC_PLUS   equ 20h
MODE_RAM_WRITES equ 30h

; Loader variables in page 3, below anything a BIOS or the routine keeps there
own_slot     equ 0C000h
scc_slot     equ 0C001h
probe_slot   equ 0C002h
started      equ 0C003h ; 0 until the first interrupt
in_gap       equ 0C004h ; effect banks: 1 while the silence between two effects runs
frames_left  equ 0C005h ; word: frames of the effect or the silence still to play
seq_ptr      equ 0C007h ; word: next entry of the effect sequence
seq_left     equ 0C009h ; entries still to start before the sequence begins again
copy_addr    equ 0C00Ah ; word
copy_left    equ 0C00Ch ; word
copy_chunk   equ 0C00Eh ; word
COPY_BUFFER  equ 0C100h
COPY_BUFFER_SIZE equ 1024

        org 4000h
loader_origin:
        db "AB"
        dw boot
        dw 0, 0, 0
        ds 6, 0

; The parameter block, filled by the ROM writer.
param_mode:      db 0   ; 0: a song, 1: an effect bank
param_unused:    db 0
param_data:      dw 0   ; HL for zbl_init (the song data) or zbl_sfx_init (the bank)
param_waves:     dw 0   ; DE for zbl_init
param_samples:   dw 0   ; BC for zbl_init: 16 sample addresses
param_copy_size: dw 0   ; bytes from 8000h on to copy into the SCC+ RAM
param_effects:   dw 0   ; effect sequence: a count, then per effect its A and its frames (word)
vec_init:        dw 0   ; the routine's entry points
vec_tick:        dw 0
vec_stop:        dw 0
vec_sfx_init:    dw 0
vec_start_effect: dw 0
param_effect_counts: dw 0 ; BC for zbl_sfx_init: B = the bank's SCC effects, C = its PSG effects

boot:
        di
        call find_own_slot
        ld (own_slot), a
        call find_scc_plus
        jr nz, no_scc_plus
        call select_ram_segments
        call copy_page2_data
        ld a, (param_mode)
        or a
        call nz, set_up_bank
        ld a, MODE_SCC_PLUS
        ld (SCC_MODE), a
        xor a
        ld (started), a
        ld (in_gap), a
        ; A JP at the hook: interrupts are off until the three bytes are in place.
        ld hl, on_interrupt
        ld (H_TIMI + 1), hl
        ld a, 0C3h
        ld (H_TIMI), a
        ; The search and the copy ran with interrupts off over one or more frames, so the
        ; VDP holds an interrupt since the last of them. Taken at EI it would play the first
        ; tick at a random point of the frame, less than a frame before the second. Reading
        ; the status register clears it: the first tick comes with the next frame.
        ld a, (VDP_READ_PORT)
        inc a
        ld c, a
        in a, (c)
        ei
play_forever:
        halt
        jr play_forever

; Without the chip there is nothing to play: the machine waits, silent.
no_scc_plus:
        ei
        jr play_forever

; Sets the effect bank up once, here, where its walk through the bank costs no frame
; (zbl_stop keeps it). zbl_sfx_init reads the routine's RAM, which holds nothing before a first
; stop or init, so a stop comes first; page 2 shows this ROM meanwhile, which drops the stop's
; SCC+ writes (only the PSG is silenced here). So the chips see one stop, at the first
; interrupt in one burst with the first tick as a song's init is, and the first burst of many
; writes is the first tick (the emulator proof starts its ticks there).
set_up_bank:
        ld a, (own_slot)
        ld h, 80h
        call ENASLT
        call call_stop
        ld hl, (param_data)
        ld bc, (param_effect_counts)
        call call_sfx_init
        ld a, (scc_slot)
        ld h, 80h
        jp ENASLT

; A = slot id of page 1, where this ROM runs.
find_own_slot:
        call RSLREG
        rrca
        rrca
        and 3
        ld c, a
        ld b, 0
        ld hl, EXPTBL
        add hl, bc
        ld a, (hl)
        and 80h
        or c
        ld c, a
        ld hl, SLTTBL
        ld b, 0
        ld a, c
        and 3
        ld e, a
        ld d, 0
        add hl, de
        ld a, (hl)
        and 0Ch
        or c
        ret

; Tries every slot and subslot; Z and the slot selected in page 2 when found, NZ when not.
find_scc_plus:
        ld c, 0                 ; primary slot
.primary:
        ld hl, EXPTBL
        ld b, 0
        add hl, bc
        ld a, (hl)
        and 80h
        or c
        ld (probe_slot), a
.secondary:
        push bc
        call probe_scc_plus
        pop bc
        ret z
        ld a, (probe_slot)
        bit 7, a
        jr z, .next_primary
        add a, 4
        ld (probe_slot), a
        and 0Ch
        jr nz, .secondary
.next_primary:
        inc c
        ld a, c
        cp 4
        jr c, .primary
        or a                    ; NZ: 4 is not 0
        ret

; Z when the slot in probe_slot holds an SCC+: one waveform byte is the same memory at 9800h
; in SCC mode and at B800h in SCC+ mode, which neither RAM nor a plain SCC shows.
probe_scc_plus:
        ld a, (probe_slot)
        ld h, 80h
        call ENASLT
        xor a
        ld (SCC_MODE), a
        ld a, 3Fh
        ld (BANK2), a
        ld a, 5Ah
        ld (SCC_WAVE0), a
        ld a, MODE_SCC_PLUS
        ld (SCC_MODE), a
        ld a, 80h
        ld (BANK3), a
        ld a, (SCCP_WAVE0)
        cp 5Ah
        ret nz
        ld a, 0A5h
        ld (SCCP_WAVE0), a
        xor a
        ld (SCC_MODE), a
        ld a, (SCC_WAVE0)
        cp 0A5h
        ret nz
        ld a, (probe_slot)
        ld (scc_slot), a
        xor a
        ret

; Chooses two RAM segments for 8000h-B7FFh: cartridges with 64 KiB hold them either in
; segments 0-7 or in 8-15, the 128 KiB one in both. Leaves every bank writable.
select_ram_segments:
        ld b, 0
.try:
        ld a, MODE_SCC_PLUS
        ld (SCC_MODE), a
        ld a, b
        ld (BANK2), a
        inc a
        or 80h                  ; and the SCC+ registers at B800h
        ld (BANK3), a
        ld a, MODE_RAM_WRITES
        ld (SCC_MODE), a
        ld a, 5Ah
        ld (8000h), a
        ld (0A000h), a
        ld a, (8000h)
        cp 5Ah
        jr nz, .next
        ld a, (0A000h)
        cp 5Ah
        ret z
.next:
        ld a, b
        add a, 8
        ld b, a
        cp 16
        jr c, .try
        ret

; Copies param_copy_size bytes from this ROM's page 2 into the SCC+ RAM at the same addresses,
; through a buffer in page 3 (only one of the two can be seen in page 2 at a time).
copy_page2_data:
        ld hl, 8000h
        ld (copy_addr), hl
        ld hl, (param_copy_size)
        ld (copy_left), hl
.chunk:
        ld hl, (copy_left)
        ld a, h
        or l
        ret z
        ld de, COPY_BUFFER_SIZE
        or a
        sbc hl, de
        jr nc, .full
        ld de, (copy_left)
.full:
        ld (copy_chunk), de
        ld a, (own_slot)
        ld h, 80h
        call ENASLT
        ld hl, (copy_addr)
        ld de, COPY_BUFFER
        ld bc, (copy_chunk)
        ldir
        ld a, (scc_slot)
        ld h, 80h
        call ENASLT
        ld hl, COPY_BUFFER
        ld de, (copy_addr)
        ld bc, (copy_chunk)
        ldir
        ld (copy_addr), de
        ld hl, (copy_left)
        ld bc, (copy_chunk)
        or a
        sbc hl, bc
        ld (copy_left), hl
        jr .chunk

on_interrupt:
        push af
        push bc
        push de
        push hl
        push ix
        push iy
        exx
        ex af, af'
        push af
        push bc
        push de
        push hl
        call play_frame
        pop hl
        pop de
        pop bc
        pop af
        ex af, af'
        exx
        pop iy
        pop ix
        pop hl
        pop de
        pop bc
        pop af
        ret

play_frame:
        ld a, (param_mode)
        or a
        jr nz, play_effect_frame
        ld a, (started)
        or a
        jr nz, .tick
        inc a
        ld (started), a
        ld hl, (param_data)
        ld de, (param_waves)
        ld bc, (param_samples)
        call call_init
.tick:
        jp call_tick

; Frames of an effect bank: each effect's frames, then a second of silence (the routine
; stopped), then the next effect, the sequence over and over. An effect is started at the end
; of the frame before its first: the routine finds it by walking the bank, which may take a
; good part of a frame, and its first tick is then as prompt as every other.
play_effect_frame:
        ld a, (started)
        or a
        jr nz, .frame
        inc a
        ld (started), a
        xor a
        ld (seq_left), a
        call call_stop          ; the chips as the routine's RAM says: silent
        call start_next_effect
.frame:
        ld a, (in_gap)
        or a
        jr nz, .gap
        ld hl, (frames_left)
        ld a, h
        or l
        jr z, .silence
        dec hl
        ld (frames_left), hl
        jp call_tick
.silence:
        ; The effect has played its frames: this is the first of the silence.
        ld a, 1
        ld (in_gap), a
        call silence_frames
        ld (frames_left), hl
        call call_stop
.gap:
        ld hl, (frames_left)
        dec hl
        ld (frames_left), hl
        ld a, h
        or l
        ret nz
        ; fall through: the last frame of the silence starts the next effect

; Starts the next effect of the sequence (the first after the last) for the next frame.
start_next_effect:
        xor a
        ld (in_gap), a
        ld a, (seq_left)
        or a
        jr nz, .entry
        ld hl, (param_effects)
        ld a, (hl)
        or a
        jr z, .empty
        inc hl
        ld (seq_ptr), hl
.entry:
        dec a
        ld (seq_left), a
        ld hl, (seq_ptr)
        ld a, (hl)
        inc hl
        ld e, (hl)
        inc hl
        ld d, (hl)
        inc hl
        ld (seq_ptr), hl
        ld (frames_left), de
        jp call_start_effect
.empty:
        ; A bank without effects: silence for good.
        inc a
        ld (in_gap), a
        ld hl, 0
        ld (frames_left), hl
        ret

; HL = frames in a second on this machine.
silence_frames:
        ld hl, 60
        ld a, (MSXID1)
        bit 7, a
        ret z
        ld hl, 50
        ret

; Each jumps to the routine's entry point with every register as the caller set it.
call_init:
        push hl
        ld hl, (vec_init)
        ex (sp), hl
        ret
call_tick:
        push hl
        ld hl, (vec_tick)
        ex (sp), hl
        ret
call_stop:
        push hl
        ld hl, (vec_stop)
        ex (sp), hl
        ret
call_sfx_init:
        push hl
        ld hl, (vec_sfx_init)
        ex (sp), hl
        ret
call_start_effect:
        push hl
        ld hl, (vec_start_effect)
        ex (sp), hl
        ret
loader_end:
