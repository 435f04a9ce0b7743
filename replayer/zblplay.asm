; zblplay: replay routine for song modules and sound-effect banks written by convzbl.
;
; Entry points (all change AF, BC, DE, HL, IX; none changes IY or the alternate registers):
;   zbl_init          HL = song data (the bytes of tune.sd, label `position`, at the address
;                     the module was phased at), DE = waveform block (tune.wd, label
;                     `sccwaves`), BC = table of 16 little-endian words: the address of sample
;                     file 0-15 as convzbl exports them, 0 where there is none. Resets every
;                     channel, stops any effect and starts the song at its first position.
;   zbl_tick          once per interrupt: one tick of the effects and the song, with the
;                     register writes to both chips.
;   zbl_stop          stops the song and any effect and silences both chips now (volumes 0,
;                     tone and noise off, periods 0). Call zbl_init or zbl_stop once before the
;                     first zbl_tick: the RAM block holds nothing until then.
;   zbl_sfx_init      HL = an effect bank (the bytes of tune.sng.bin of a -x conversion),
;                     B = its number of SCC effects (nc00..), C = its number of PSG effects
;                     (ny00..). The bank holds no index of its own, so the two counts come
;                     from the caller. Stops any effect; keeps the song playing.
;   zbl_start_effect  A = effect: bit 7 clear, SCC effect A; bit 7 set, PSG effect A AND 7Fh.
;                     A number the bank lacks is ignored; an effect started while another of
;                     the same chip plays replaces it. An SCC effect takes SCC channel 4, a PSG
;                     effect tone channel C, and the noise period and the envelope from the
;                     first tick it uses them; when the effect ends the channel plays the song
;                     again from the song's current values.
;
; The includer defines ZBL_RAM (the address of ZBL_RAM_SIZE bytes of RAM the routine owns)
; before including this source. The code writes nothing into itself, so it runs from ROM.
; zbl_start_effect walks the bank to the effect, so its time grows with the effect number.
; Nothing is reentrant: while zbl_tick runs from the interrupt, call the other entries with
; interrupts disabled.
;
; Chips: the AY through ports A0h (register select) and A1h (data); the SCC+ as memory at
; B800h-B8AFh: the caller has selected its slot in page 2 and set SCC+ mode, so the five
; channels have waveforms of their own (32 bytes each from B800h), periods at B8A0h, volumes
; at B8AAh and the channel enable at B8AFh. Nothing but the routine writes to the two chips
; between its calls. A register is written when its value changes (the SCC+ periods and
; volumes as the codes change them, a waveform when the channel's waveform changes, AY
; registers 0-12 together on ticks where one of them changes); register 13 on exactly the
; ticks whose stream writes a shape, since every write restarts the envelope.
;
; Two-byte references in the song data hold 15 bits of the distance from 4000h; of the two
; addresses with that distance (4000h + d and C000h + d, modulo 10000h) the one in the 32 KiB
; from the start of the song data is taken, so the data may lie anywhere as one block.

; ---------------------------------------------------------------------------------------
; RAM layout

; Fields of a channel that reads a code stream. The SCC, tone and envelope channels share
; the first 15 bytes, so their delta codes run through the same code. The rest counter comes
; first: the tick's check finds it by address, and that address is the channel's, so the
; channel whose rest ran out is found without arithmetic; the fields the code reading needs
; first follow it in the order it reads them.
CH_REST     equ 0          ; ticks until the next code is read (0: 256)
CH_REP      equ 1          ; ticks of the repeat form still to come
CS_PC       equ 2          ; next byte of the stream
CS_RET      equ 4          ; where a part returns to in the pattern list
CS_INPART   equ 6          ; nonzero while reading a part
CH_PER      equ 7          ; period (16 bits; the SCC+ and the tones take the low 12)
CH_VOL      equ 9
CH_REM      equ 10         ; remembered period delta, signed
RF_F        equ 11         ; repeat form: period field (0, 1 subtract, 3 add the remembered)
RF_V        equ 12         ; repeat form: volume field (envelope: shape field)
RF_E        equ 13         ; repeat form: volume change of V = 2 (envelope: the shape of V = 3)
CH_OPV      equ 14         ; the V field that takes an operand, less 2: 0, the envelope's 1
ENV_SIZE    equ 15
IMG_P       equ 15         ; where the channel's period goes: SCC+ register or AY image
IMG_V       equ 17         ; where its volume goes
CH_VMASK    equ 19         ; bits of the volume register
T_MIX       equ 20         ; tone: mixer bits it switches on (tone bit k, noise bit k+3)
T_BIT       equ 21         ; tone: 1 << channel
TONE_SIZE   equ 22
SM_ON       equ 20         ; SCC: a sample plays from its file
SM_JUST     equ 21         ; its first frame is read this tick whatever the rate bits
SM_MASK     equ 22         ; frames move on ticks whose phase byte shares a bit with this
SM_POS      equ 23         ; next control word of the sample file
SM_SRC      equ 25         ; the frame the channel plays
SM_BIT      equ 27         ; 1 << channel, its bit in zr_samples_on
WL_PC       equ 28         ; wave list; it and the next two are what a position sets
WL_REST     equ 30         ; ticks until the list is read again (0: 256; an ended list's 00h
                           ; stays unread behind it, so it is found again every 256 ticks)
WL_STEPB    equ 31         ; the last step byte, for repeats
WL_BASE     equ 32         ; address of the waveform the D0h codes return to
WL_STEPS    equ 34         ; ticks that still move the waveform
WL_HOLD     equ 35         ; ticks of no change after them
WL_REPS     equ 36
WL_DIR      equ 37         ; a step: +32 or -32, the next or the previous waveform
WL_ADDR     equ 39         ; the current waveform, 0 before the first
CH_CHIP     equ 41         ; the low byte of the channel's waveform registers (B8xxh)
CH_SRC      equ 43         ; the 32 bytes the chip holds now, 0 the zeros it starts with
CH_LOCK     equ 45         ; channel 4: an SCC effect plays on it
SCC_SIZE    equ 46
NOISE_SIZE  equ 7

; The bank and the song's addresses survive zbl_stop; everything from zr_state on is reset.
zr_bank     equ ZBL_RAM          ; effect bank
zr_bank_psg equ ZBL_RAM+2        ; its PSG effect count (C of zbl_sfx_init)
zr_bank_scc equ ZBL_RAM+3        ; its SCC effect count (B)
zr_psg_base equ ZBL_RAM+4        ; its first PSG effect
zr_sd       equ ZBL_RAM+6        ; song data
zr_wd       equ ZBL_RAM+8        ; waveform block
zr_samples  equ ZBL_RAM+10       ; sample table
zr_state    equ ZBL_RAM+12
fxp_on      equ zr_state         ; a PSG effect plays; the song's flag follows it, so that
zr_song_on  equ fxp_on+1         ; zbl_tick reads both at once (the song's is 0 or 1)
zr_row      equ zr_state+2       ; next row of the position table
zr_phase    equ zr_state+4       ; this tick's entry in tick_phases: 59 at the first
zr_left     equ zr_phase+1       ; ticks left in the position: the low byte, then the number
                                 ; of times it still runs down to 0 (song_tick follows it)
zr_shape    equ zr_state+7       ; bit 7: register 13 is written this tick, with bits 0-3
zr_ay_dirty equ zr_state+8       ; the AY registers changed this tick
zr_samples_on equ zr_state+9     ; a bit for each SCC channel that plays a sample
zr_ay       equ zr_state+10      ; the song's AY registers 0-13
zr_ayout    equ zr_state+24      ; AY registers with a PSG effect over the song's
zr_parked   equ zr_state+38      ; channel 4's period and volume while an SCC effect plays
zr_fxs      equ zr_state+41      ; SCC effect
fxs_ptr     equ zr_fxs
fxs_marker  equ zr_fxs+2
fxs_per     equ zr_fxs+3
fxs_vol     equ zr_fxs+5
fxs_src     equ zr_fxs+6
fxs_dirty   equ zr_fxs+8
zr_fxp      equ zr_state+50      ; PSG effect (its flag, fxp_on, lies at zr_state)
fxp_ptr     equ zr_fxp+1
fxp_marker  equ zr_fxp+3
fxp_r4      equ zr_fxp+4
fxp_r5      equ zr_fxp+5
fxp_r6      equ zr_fxp+6
fxp_r10     equ zr_fxp+7
fxp_r11     equ zr_fxp+8
fxp_r12     equ zr_fxp+9
fxp_r13     equ zr_fxp+10
fxp_mix     equ zr_fxp+11        ; mixer bits it switches on (4 tone, 32 noise)
fxp_ownn    equ zr_fxp+12        ; it has used the noise period
fxp_owne    equ zr_fxp+13        ; it has used the envelope

zr_scc0     equ zr_state+65
zr_scc1     equ zr_scc0+SCC_SIZE
zr_scc2     equ zr_scc1+SCC_SIZE
zr_scc3     equ zr_scc2+SCC_SIZE
zr_scc4     equ zr_scc3+SCC_SIZE
fxs_on      equ zr_scc4+CH_LOCK
zr_tone0    equ zr_scc4+SCC_SIZE
zr_tone1    equ zr_tone0+TONE_SIZE
zr_tone2    equ zr_tone1+TONE_SIZE
zr_noise    equ zr_tone2+TONE_SIZE
zr_env      equ zr_noise+NOISE_SIZE
zr_end      equ zr_env+ENV_SIZE
ZBL_RAM_SIZE equ zr_end-ZBL_RAM
STATE_SIZE  equ zr_end-zr_state

SCC_WAVE    equ 0B800h
SCC_PERIOD  equ 0B8A0h
SCC_VOLUME  equ 0B8AAh
SCC_ENABLE  equ 0B8AFh
AY_SELECT   equ 0A0h
AY_WRITE    equ 0A1h
MIXER_OFF   equ 0BFh           ; port B output, port A input, every tone and noise off

; ---------------------------------------------------------------------------------------
; Entry points

zbl_init:
        ld (zr_sd),hl
        ld (zr_wd),de
        ld (zr_samples),bc
        call reset_state
        ld (zr_row),hl
        ld a,1
        ld (zr_song_on),a
        jp next_position            ; the first position, ready for the first tick

zbl_sfx_init:
        ld (zr_bank),hl
        ld (zr_bank_psg),bc
        call end_scc_effect
        call end_psg_effect
        ld hl,(zr_bank)
        ld a,(zr_bank_scc)
        call skip_scc_effects
        ld (zr_psg_base),hl
        ret

zbl_start_effect:
        or a
        jp m,start_psg_effect
        ld hl,zr_bank_scc
        cp (hl)
        ret nc
        ld hl,(zr_bank)
        call skip_scc_effects
        ld (fxs_ptr),hl
        xor a
        ld h,a
        ld l,a
        ld (fxs_src),hl             ; 0: the effect's waveform until it sets one, 00h FFh ...
        ld (fxs_per),hl
        ld (fxs_marker),a
        ld (fxs_vol),a
        inc a
        ld (fxs_dirty),a
        ld (fxs_on),a
        ; the song's channel 4 goes on in RAM while the effect plays
        ld hl,zr_parked
        ld (zr_scc4+IMG_P),hl
        ld hl,zr_parked+2
        ld (zr_scc4+IMG_V),hl
        ret

start_psg_effect:
        and 7Fh
        ld hl,zr_bank_psg
        cp (hl)
        ret nc
        ld hl,(zr_psg_base)
        or a
        jr z,start_psg_found
        ld b,a
start_psg_walk:
        call skip_psg_effect
        djnz start_psg_walk
start_psg_found:
        call end_psg_effect         ; the envelope of an effect cut short goes back first (keeps HL)
        ld (fxp_ptr),hl
        ld hl,fxp_marker
        ld b,fxp_owne-fxp_marker+1
        xor a
start_psg_clear:
        ld (hl),a
        inc hl
        djnz start_psg_clear
        inc a
        ld (fxp_on),a
        ret

; ---------------------------------------------------------------------------------------
; State

; Clears the play state and silences the chips: every channel's fixed fields, periods and
; volumes 0, the waveforms zeros, the AY registers due to be written. Keeps HL.
reset_state:
        push hl
        ld hl,zr_state
        ld de,zr_state+1
        ld bc,STATE_SIZE-1
        ld (hl),0
        ldir
        ld a,MIXER_OFF
        ld (zr_ay+7),a
        ld (zr_ay_dirty),a
        ld a,1Fh
        ld (SCC_ENABLE),a
        ld ix,zr_scc0
        ld hl,SCC_PERIOD
        ld de,SCC_VOLUME
        ld bc,SCC_WAVE
        ld a,1
reset_scc:
        ld (ix+SM_BIT),a
        ld (ix+CH_VMASK),0Fh
        ld (ix+CH_CHIP),c
        push af
        call reset_registers
        push de
        push hl
        call zero_wave              ; the waveforms the song expects before any is set
        ld c,l                      ; HL is just after the waveform: the next channel's
        ld b,h
        ld de,SCC_SIZE
        add ix,de
        pop hl
        pop de
        pop af
        add a,a
        cp 20h
        jr nz,reset_scc
        ld ix,zr_tone0
        ld hl,zr_ay
        ld de,zr_ay+8
        ld a,1
reset_tone:
        ld (ix+T_BIT),a
        ld (ix+CH_VMASK),1Fh
        call reset_registers
        push de
        ld de,TONE_SIZE
        add ix,de
        pop de
        add a,a
        cp 8
        jr nz,reset_tone
        ld (ix+NOISE_SIZE+CH_OPV),1 ; the envelope, after the noise channel
        pop hl
        ret

; Sets channel IX's register addresses to HL (period) and DE (volume), writes 0 to them, and
; moves HL and DE on to the next channel's. Keeps A, BC.
reset_registers:
        ld (ix+IMG_P),l
        ld (ix+IMG_P+1),h
        ld (ix+IMG_V),e
        ld (ix+IMG_V+1),d
        ld (hl),0
        inc hl
        ld (hl),0
        inc hl
        ex de,hl
        ld (hl),0
        inc hl
        ex de,hl
        ret

; ---------------------------------------------------------------------------------------
; The song's tick

song_tick:
        ld hl,zr_phase              ; counts down 59..0: one decrement and a sign test
        dec (hl)
        jp p,song_tick_phase
        ld (hl),59
song_tick_phase:
        ; the position's ticks: the low byte counts down to 0 on its own, and only then the
        ; high byte, which holds the rounds of 256 that are left (see next_position_row)
        inc hl                      ; zr_left, just after zr_phase
        dec (hl)
        jp nz,song_tick_in_position
        inc hl
        dec (hl)
        jr nz,song_tick_in_position ; once in 256 ticks
        ; The position's last tick: the next position is set up when the tick's streams are
        ; done with their lists, so its first tick, where every stream reads codes, does not
        ; pay for it too. song_tick's return goes there, and its return to zbl_tick.
        ld hl,next_position
        push hl
song_tick_in_position:

        ; SCC channels: the codes, then the wave list, each when no rest covers the tick
song_tick_scc0:
        ld hl,zr_scc0+CH_REST
        dec (hl)
        call z,scc_codes_due
song_tick_waves0:
        ld hl,zr_scc0+WL_REST
        dec (hl)
        call z,wl_tick_due
song_tick_scc1:
        ld hl,zr_scc1+CH_REST
        dec (hl)
        call z,scc_codes_due
song_tick_waves1:
        ld hl,zr_scc1+WL_REST
        dec (hl)
        call z,wl_tick_due
song_tick_scc2:
        ld hl,zr_scc2+CH_REST
        dec (hl)
        call z,scc_codes_due
song_tick_waves2:
        ld hl,zr_scc2+WL_REST
        dec (hl)
        call z,wl_tick_due
song_tick_scc3:
        ld hl,zr_scc3+CH_REST
        dec (hl)
        call z,scc_codes_due
song_tick_waves3:
        ld hl,zr_scc3+WL_REST
        dec (hl)
        call z,wl_tick_due
song_tick_scc4:
        ld hl,zr_scc4+CH_REST
        dec (hl)
        call z,scc_codes_due
song_tick_waves4:
        ld hl,zr_scc4+WL_REST
        dec (hl)
        call z,wl_tick_due
song_tick_tones:
        ld hl,zr_tone0+CH_REST
        dec (hl)
        call z,tone_codes_due
song_tick_tone1:
        ld hl,zr_tone1+CH_REST
        dec (hl)
        call z,tone_codes_due
song_tick_tone2:
        ld hl,zr_tone2+CH_REST
        dec (hl)
        call z,tone_codes_due
song_tick_noise:
        ld hl,zr_noise+CH_REST
        dec (hl)
        call z,song_tick_ncodes
song_tick_envelope:
        ld hl,zr_env+CH_REST
        dec (hl)
        call z,song_tick_ecodes
song_tick_samples:
        ld a,(zr_samples_on)
        or a
        ret z
        ld ix,zr_scc0
song_tick_sample:
        srl a                       ; carry: this channel's bit; zero: no channel after it
        jr nc,song_tick_sample_skip   ; a channel without a sample costs the shift and the step
        push af
        call sample_step
        pop af
song_tick_sample_skip:
        ret z                       ; no more channels with a sample
        ld de,SCC_SIZE
        add ix,de
        jr song_tick_sample


; Reads the next row of the position table, following the loop at its end, and starts every
; stream on its new list; with no row to play the song stops. It runs when the last tick of
; a position is done with the old lists (and at zbl_init), not in the new position's first
; tick, which is the busiest of all.
next_position:
        ld hl,(zr_row)
        ld b,2                      ; a row, or the end row and then the row it loops to
next_position_read:
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        ld a,d
        or e
        jr nz,next_position_row
        ld a,(hl)                   ; the end row: the loop address follows its 0
        inc hl
        ld h,(hl)
        ld l,a
        djnz next_position_read
        xor a                       ; a length of 0 there too: no positions, the song ends
        ld (zr_song_on),a
        ret
next_position_row:
        ; the low byte counts the first round, the high byte the rounds that are left:
        ; the high byte of length - 1, plus 1
        ld a,e
        dec de
        inc d
        ld e,a
        ld (zr_left),de
        ; The channels' blocks lie one after the other in the order of the row's lists: IX
        ; walks them, every field reached by its name.
        ld ix,zr_scc0
        ld de,SCC_SIZE
        ld bc,5*256+0               ; C = 0 for the fields that start at 0
next_position_scc:
        call next_position_list     ; the pattern list, then the wave list
        ld a,(hl)
        inc hl
        ld (ix+WL_PC),a
        ld a,(hl)
        inc hl
        ld (ix+WL_PC+1),a
        ld (ix+WL_STEPB),c          ; no step byte of this wave list yet
        ld (ix+WL_REST),1           ; it is read in the first tick too
        add ix,de
        djnz next_position_scc
        ld e,TONE_SIZE              ; D stays 0: every block is shorter than 256 bytes
        ld b,3
next_position_tone:
        call next_position_list
        add ix,de
        djnz next_position_tone
        call next_position_list     ; the noise list
        ld e,NOISE_SIZE
        add ix,de
        ; the envelope list, the row's last
        ; fall through

; The list address at HL goes to the stream of block IX, which reads the list, not a part
; (C = 0); HL moves on to the next, which is where the next row is found once the
; envelope's list is read. References and part ends take no time, so the ones a list starts
; with are followed now, when the old position's last tick is done: the new position's first
; tick, the busiest, finds a code where each stream begins. Keeps BC, DE.
next_position_list:
        push de
        push bc
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        push hl
        ld (ix+CH_REST),1           ; its codes are read in the position's first tick
        ld (ix+CS_INPART),c
        ex de,hl
        call next_code_hl           ; HL just after the first byte of the list's first code
        dec hl
        ld (ix+CS_PC),l
        ld (ix+CS_PC+1),h
        pop hl
        ld (zr_row),hl
        pop bc
        pop de
        ret

; ---------------------------------------------------------------------------------------
; Code streams

; The first byte of the next code of channel IX in A and B, HL just after it; follows
; references into parts and part ends back into the pattern list.
next_code:
        ld l,(ix+CS_PC)
        ld h,(ix+CS_PC+1)
next_code_hl:
        ld a,(hl)
        bit 0,a
        jr nz,next_code_reference
        or a
        jr z,next_code_part_end
        inc hl
        ld b,a
        ret
next_code_reference:
        rrca                        ; bit 0, which is set, comes to bit 7: adding C0h takes
        add a,0C0h                  ; it away and adds the 40h of the distance's origin
        ld d,a
        inc hl
        ld e,(hl)
        inc hl
        ld a,(ix+CS_INPART)
        or a
        jr nz,next_code_in_part
        ld (ix+CS_RET),l
        ld (ix+CS_RET+1),h
        ld (ix+CS_INPART),1
next_code_in_part:
        ld hl,(zr_sd)
        ex de,hl
        ld a,l
        sub e
        ld a,h
        sbc a,d
        jp p,next_code_hl
        ld a,h
        xor 80h
        ld h,a
        jr next_code_hl
next_code_part_end:
        ld (ix+CS_INPART),a
        ld l,(ix+CS_RET)
        ld h,(ix+CS_RET+1)
        jr next_code_hl

save_pc:
        ld (ix+CS_PC),l
        ld (ix+CS_PC+1),h
        ret

; A rest code in B, its stream in HL: this tick and the ticks it covers beyond it.
code_rest:
        ld a,b
        cp 8
        jr nz,code_rest_short
        ld a,(hl)                   ; counted: 0 stands for 256
        inc hl
        jr code_rest_set
code_rest_short:
        rrca
        rrca
        rrca
        and 1Fh
        dec a
code_rest_set:
        ld (ix+CH_REST),a
        ld (ix+CS_PC),l             ; save_pc inline: rests are the commonest codes
        ld (ix+CS_PC+1),h
        ret

; The same for the noise and envelope streams, whose rests count in steps of 4.
code_rest4:
        ld a,b
        cp 4
        jr nz,code_rest4_short
        ld a,(hl)
        inc hl
        jr code_rest_set
code_rest4_short:
        rrca
        rrca
        and 3Fh
        dec a
        jr code_rest_set

; ---------------------------------------------------------------------------------------
; SCC and tone codes

; A repeat tick: HL = the channel's repeat count.
codes_repeat:
        dec (hl)
        jp apply_form

; A reference or a part end where the code begins: followed out of line, so that the
; common code falls straight through to its handler.
scc_codes_follow:
        call next_code_hl
        jr scc_codes_code

; The rest of the channel at HL ran out (the counter is the channel's first field). IX takes
; the channel for the fields read less often; the repeat count and the stream pointer, which
; every read needs, are walked by HL, and the first code is read inline.
scc_codes_due:
        inc (hl)                    ; the next tick reads again unless a rest says more
        push hl
        pop ix
        inc hl
        ld a,(hl)                   ; CH_REP
        or a
        jr nz,codes_repeat
        inc hl
        ld a,(hl)
        inc hl
        ld h,(hl)
        ld l,a                      ; CS_PC
scc_codes_read:
        ld a,(hl)
        bit 0,a
        jr nz,scc_codes_follow      ; a reference
        or a
        jr z,scc_codes_follow       ; the end of a part
        inc hl
        ld b,a
scc_codes_code:
        and 7
        jr z,code_rest
        cp 4
        jr z,scc_codes_volume
        cp 6
        jp nz,delta_code
        ; full code: period high nibble in the code, then period low, volume, and with bit 3
        ; a sample start
        call full_code
        bit 3,b
        jp z,save_pc_set_volume
        push af
        ld a,(hl)
        inc hl
        call sample_start
        pop af
        jp save_pc_set_volume
scc_codes_volume:
        bit 3,b
        jr nz,scc_codes_sample
        ld a,b
        rrca
        rrca
        rrca
        rrca
        and 0Fh
        jp save_pc_set_volume
scc_codes_sample:
        ld a,b
        cp 0Ch
        jr nz,scc_codes_speed
        push hl
        call sample_off
        pop hl
        jr scc_codes_next
scc_codes_speed:
        cp 2Ch
        jr c,scc_codes_next         ; 1Ch changes nothing the chip plays
        rrca
        rrca
        rrca
        rrca
        and 0Fh
        sub 2                       ; speed index 0-13: 0, and 9 or more, never move on
        jr z,scc_codes_mask
        cp 9
        jr nc,scc_codes_no_mask
        ld b,a
        ld a,80h
scc_codes_shift:
        rlca
        djnz scc_codes_shift
        jr scc_codes_mask
scc_codes_no_mask:
        xor a
scc_codes_mask:
        ld (ix+SM_MASK),a
scc_codes_next:
        jr scc_codes_read

; A = the start code's sample byte: sample number in bits 3-6, speed in bits 0-2. Keeps HL.
sample_start:
        push hl
        ld c,a
        and 7
        ld b,a
        ld a,1
        jr z,sample_start_mask
sample_start_shift:
        rlca
        djnz sample_start_shift
sample_start_mask:
        ld (ix+SM_MASK),a
        ld a,c
        rrca
        rrca
        and 1Eh
        ld hl,(zr_samples)
        add a,l
        ld l,a
        adc a,h
        sub l
        ld h,a
        ld a,(hl)
        inc hl
        ld h,(hl)
        ld l,a
        or h
        jr z,sample_start_none      ; no file: nothing plays
        ld (ix+SM_POS),l
        ld (ix+SM_POS+1),h
        ld a,1
        ld (ix+SM_ON),a
        ld (ix+SM_JUST),a
        ld a,(zr_samples_on)
        or (ix+SM_BIT)
        ld (zr_samples_on),a
        pop hl
        ret
sample_start_none:
        call sample_off
        pop hl
        ret

; Channel IX's sample stops; the wave list's waveform plays again.
sample_off:
        ld (ix+SM_ON),0
        ld a,(ix+SM_BIT)
        cpl
        ld hl,zr_samples_on
        and (hl)
        ld (hl),a
        jp update_wave

; As scc_codes_follow, for a tone channel.
tone_codes_follow:
        call next_code_hl
        jr tone_codes_code

; The same for a tone channel. Every code but a rest changes an AY register, so the
; registers are marked for writing then; a tick whose PSG streams only rest writes none.
tone_codes_due:
        inc (hl)
        push hl
        pop ix
        inc hl
        ld a,(hl)                   ; CH_REP
        or a
        jr nz,tone_codes_repeat
        inc hl
        ld a,(hl)
        inc hl
        ld h,(hl)
        ld l,a                      ; CS_PC
tone_codes_read:
        ld a,(hl)
        bit 0,a
        jr nz,tone_codes_follow
        or a
        jr z,tone_codes_follow
        inc hl
        ld b,a
tone_codes_code:
        and 7
        jp z,code_rest
        ld (zr_ay_dirty),a          ; A is not 0
        cp 4
        jr z,tone_codes_volume
        cp 6
        jr nz,delta_code
        bit 3,b
        jr nz,tone_codes_mixer
        call full_code
        jp save_pc_set_volume
tone_codes_volume:
        ld a,b
        rrca
        rrca
        rrca
        and 1Fh
        jp save_pc_set_volume
tone_codes_mixer:
        ; bit 4 of the code set: tone off; bit 7 set: noise off
        ld c,0
        bit 4,b
        jr nz,tone_codes_no_tone
        ld c,(ix+T_BIT)
tone_codes_no_tone:
        bit 7,b
        jr nz,tone_codes_no_noise
        ld a,(ix+T_BIT)
        rlca
        rlca
        rlca
        or c
        ld c,a
tone_codes_no_noise:
        ld (ix+T_MIX),c
        ld a,(zr_tone0+T_MIX)
        ld c,a
        ld a,(zr_tone1+T_MIX)
        or c
        ld c,a
        ld a,(zr_tone2+T_MIX)
        or c
        xor MIXER_OFF
        ld (zr_ay+7),a
        ld (zr_ay_dirty),a          ; the mixer value has bit 7 set
        jr tone_codes_read
tone_codes_repeat:
        ld (zr_ay_dirty),a          ; the repeat count, not 0
        jp codes_repeat

; Delta code B (low three bits 2), stream HL: 02h n repeats the last change n ticks;
; otherwise bits 4-5 change the period (1 subtract the remembered delta, 2 a new delta
; operand, 3 add the remembered one), bits 6-7 the volume (1 up, 2 by an operand, 3 down;
; the envelope: 1 the shape again, 3 a new shape operand), and bit 3 makes the change twice.
delta_code:
        ld a,b
        cp 2
        jr nz,delta_code_fields
        ld a,(hl)
        inc hl
        dec a
        ld (ix+CH_REP),a
        jr delta_code_apply
delta_code_fields:
        rrca
        rrca
        rrca
        rrca
        ld c,a
        and 3
        cp 2
        jr nz,delta_code_f
        ld a,(hl)
        inc hl
        ld (ix+CH_REM),a
        ld a,3
delta_code_f:
        ld (ix+RF_F),a
        ld a,c
        rrca
        rrca
        and 3
        ld (ix+RF_V),a
        sub 2
        cp (ix+CH_OPV)
        jr nz,delta_code_v
        ld a,(hl)
        inc hl
        ld (ix+RF_E),a
delta_code_v:
        bit 3,b
        jr z,delta_code_apply
        ld (ix+CH_REP),1
delta_code_apply:
        ld (ix+CS_PC),l
        ld (ix+CS_PC+1),h
        bit 0,(ix+CH_OPV)
        jp nz,env_form
        ; fall through

; Applies the repeat form to channel IX and writes what changed.
apply_form:
        ld a,(ix+RF_F)
        or a
        call nz,apply_period
        ld a,(ix+RF_V)
        or a
        ret z
        dec a
        jr z,apply_form_up
        dec a
        jr z,apply_form_by
        dec (ix+CH_VOL)
        jr store_volume
apply_form_up:
        inc (ix+CH_VOL)
        jr store_volume
apply_form_by:
        ld a,(ix+CH_VOL)
        add a,(ix+RF_E)
        ld (ix+CH_VOL),a
        jr store_volume

; A full code B of channel IX, HL just after it: the period (high nibble in the code, the
; low byte next) goes to the channel and its register; returns the volume byte that follows,
; masked to the register's bits, in A (not yet stored), HL after it.
full_code:
        ld a,b
        rrca
        rrca
        rrca
        rrca
        and 0Fh
        ld c,a
        ld (ix+CH_PER+1),a
        ld a,(hl)
        inc hl
        ld (ix+CH_PER),a
        ld e,(ix+IMG_P)
        ld d,(ix+IMG_P+1)
        ld (de),a
        inc de
        ld a,c
        ld (de),a
        ld a,(hl)
        inc hl
        and (ix+CH_VMASK)
        ret

; Saves the stream pointer HL, then sets channel IX's volume to A (within the register's
; bits) and writes it.
save_pc_set_volume:
        ld (ix+CS_PC),l
        ld (ix+CS_PC+1),h
        ld (ix+CH_VOL),a
        ld e,(ix+IMG_V)
        ld d,(ix+IMG_V+1)
        ld (de),a
        ret

; Writes channel IX's volume to its register or the AY image. Keeps HL.
store_volume:
        ld e,(ix+IMG_V)
        ld d,(ix+IMG_V+1)
        ld a,(ix+CH_VOL)
        and (ix+CH_VMASK)
        ld (de),a
        ret

; Writes channel IX's period to its register or the AY image.
store_period:
        ld l,(ix+CH_PER)
        ld h,(ix+CH_PER+1)
        jr store_period_hl

; The period field A of the repeat form (1 subtract, 3 add the remembered delta); the
; period is written as store_period does. Returns the period in HL.
apply_period:
        ld c,a
        ld a,(ix+CH_REM)
        ld e,a
        rlca
        sbc a,a                     ; the sign, extended
        ld d,a
        ld l,(ix+CH_PER)
        ld h,(ix+CH_PER+1)
        dec c
        jr nz,apply_period_add
        or a
        sbc hl,de
        jr apply_period_store
apply_period_add:
        add hl,de
apply_period_store:
        ld (ix+CH_PER),l
        ld (ix+CH_PER+1),h
        bit 0,(ix+CH_OPV)
        ret nz                      ; the envelope writes its own
        ; fall through

; Writes the period HL of channel IX to its register or the AY image. Keeps HL.
store_period_hl:
        ld e,(ix+IMG_P)
        ld d,(ix+IMG_P+1)
        ld a,l
        ld (de),a
        inc de
        ld a,h
        and 0Fh
        ld (de),a
        ret

; The envelope's repeat form: the period as for tones; a shape field other than 0 writes the
; shape (3: a new one).
env_form:
        ld a,(ix+RF_F)
        or a
        jr z,env_form_shape
        call apply_period
        ld (zr_ay+11),hl
env_form_shape:
        ld a,(ix+RF_V)
        or a
        ret z
        cp 3
        jr nz,env_form_written
        ld a,(ix+RF_E)
        ld (zr_ay+13),a
env_form_written:
        ; fall through

; The song writes its shape this tick, unless a PSG effect has taken the envelope. Keeps
; everything but AF.
song_shape:
        ld a,(fxp_owne)             ; set only while the effect plays
        or a
        ret nz
song_shape_written:
        ld a,(zr_ay+13)
        or 80h
        ld (zr_shape),a
        ret

; Ends the PSG effect, if one plays: an envelope it took is given back with the song's shape.
end_psg_effect:
        ld a,(fxp_on)
        or a
        ret z
        xor a
        ld (fxp_on),a
        inc a
        ld (zr_ay_dirty),a
        ld a,(fxp_owne)
        or a
        ret z
        xor a
        ld (fxp_owne),a
        jr song_shape_written

; ---------------------------------------------------------------------------------------
; Noise and envelope codes

; The noise channel's rest ran out at HL.
song_tick_ncodes:
        inc (hl)                    ; the next tick reads again unless a rest says more
        ld ix,zr_noise
noise_codes:
        call next_code
noise_codes_code:
        and 3
        jp z,code_rest4
        ld a,b
        and 7
        cp 2
        jr nz,noise_codes_marker
        ld (zr_ay_dirty),a          ; a noise period: A is 2
        ld a,b
        rrca
        rrca
        rrca
        and 1Fh
        ld (zr_ay+6),a
        jp save_pc
noise_codes_marker:
        call next_code_hl           ; a marker is for the game, not the chip
        jr noise_codes_code

; The envelope's rest ran out at HL.
song_tick_ecodes:
        inc (hl)                    ; the next tick reads again unless a rest says more
        ld ix,zr_env
env_codes:
        ld a,(ix+CH_REP)
        or a
        jr z,env_codes_read
        ld (zr_ay_dirty),a          ; the repeat count, not 0
        dec (ix+CH_REP)
        jr env_form
env_codes_read:
        call next_code
        and 3
        jp z,code_rest4
        ld (zr_ay_dirty),a          ; not a rest: A is not 0
        ld a,b
        and 7
        cp 6
        jp nz,delta_code
        ; full code: bit 4 a shape in bits 5-7, bit 3 a period of two bytes
        bit 4,b
        jr z,env_codes_period
        ld a,b
        rlca
        rlca
        rlca
        and 7
        ld (zr_ay+13),a
        call song_shape
env_codes_period:
        bit 3,b
        jp z,save_pc
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        ld (ix+CH_PER),e
        ld (ix+CH_PER+1),d
        ld (zr_ay+11),de
        jp save_pc

; ---------------------------------------------------------------------------------------
; Waveforms

; One tick of channel IX's wave list when no rest covers it. Steps move the waveform number,
; rests hold it, set codes load it (and the base that D0h codes return to). wl_tick_due
; comes from the check with HL at the list's rest, which lies WL_REST bytes into the block.
wl_tick_due:
        inc (hl)
        push hl
        pop ix
        ld de,-WL_REST
        add ix,de
wl_tick:
        ld a,(ix+WL_STEPS)
        or (ix+WL_REPS)
        jr z,wl_tick_code           ; the common case: nothing is left of a step byte
        ld a,(ix+WL_STEPS)
        or a
        jr nz,wl_tick_step
        dec (ix+WL_REPS)
        ld a,(ix+WL_STEPB)
        call load_step
        or a
        jr nz,wl_tick_step
        ld a,(ix+WL_HOLD)           ; a step byte without steps: its rest starts now
        or a
        jr z,wl_tick_code
        ld (ix+WL_REST),a
        ret
wl_tick_step:
        dec a
        ld (ix+WL_STEPS),a
        jr nz,wl_tick_move
        ld a,(ix+WL_HOLD)
        inc a
        ld (ix+WL_REST),a
wl_tick_move:
        ld l,(ix+WL_ADDR)
        ld h,(ix+WL_ADDR+1)
        ld e,(ix+WL_DIR)
        ld d,(ix+WL_DIR+1)
        add hl,de
        jp update_wave_hl
wl_tick_code:
        ld l,(ix+WL_PC)
        ld h,(ix+WL_PC+1)
        ld a,(hl)
        cp 0C0h
        jr nc,wl_tick_set_code
        or a
        jr z,wl_tick_ended
        inc hl
        ld (ix+WL_PC),l
        ld (ix+WL_PC+1),h
        jp p,wl_tick_step_code      ; the flags are still those of the code
        cp 0A0h
        jr c,wl_tick_rest_code
        and 1Fh                     ; A0h-BFh: the last step byte again
        ld (ix+WL_REPS),a
        ld a,(ix+WL_STEPB)
        call load_step
        jr wl_tick_step
wl_tick_set_code:
        inc hl
        ld b,a
        and 0F0h
        cp 0D0h
        jr z,wl_tick_return
        ld a,(hl)                   ; set: bits 0-7 of the number; bit 5 of the code is bit 8
        inc hl
        ld (ix+WL_PC),l
        ld (ix+WL_PC+1),h
        rrca
        rrca
        rrca
        ld c,a
        and 0E0h
        ld e,a                      ; the low byte of 32 times the number
        xor c
        ld d,a                      ; its high byte: bits 3-7 of the byte,
        ld a,b
        and 20h
        or d                        ; and bit 8 of the number as bit 5
        ld d,a
        ld hl,(zr_wd)
        add hl,de
        ld (ix+WL_BASE),l
        ld (ix+WL_BASE+1),h
        jr wl_tick_set
wl_tick_return:
        ld (ix+WL_PC),l
        ld (ix+WL_PC+1),h
        ld l,(ix+WL_BASE)
        ld h,(ix+WL_BASE+1)
wl_tick_set:
        ld a,b
        and 0Fh
        inc a
        ld (ix+WL_REST),a
        jp update_wave_hl
wl_tick_rest_code:
        and 1Fh
        inc a
wl_tick_ended:
        ld (ix+WL_REST),a           ; 00h: 0, read again in 256 ticks, after the position
        ret
wl_tick_step_code:
        ld (ix+WL_STEPB),a
        call load_step
        jp wl_tick_step

; Step byte A: bits 3-5 ticks that move the waveform, bits 0-2 ticks that hold it after, bit
; 6 back. Returns the steps in A.
load_step:
        ld c,a
        and 7
        ld (ix+WL_HOLD),a
        ld de,32
        bit 6,c
        jr z,load_step_dir
        ld de,-32
load_step_dir:
        ld (ix+WL_DIR),e
        ld (ix+WL_DIR+1),d
        ld a,c
        rrca
        rrca
        rrca
        and 7
        ld (ix+WL_STEPS),a
        ret

; The waveform channel IX plays now, copied to the chip when it is not the one there.
; update_wave_hl first makes HL the list's current waveform: a list's step or set passes
; the waveform it computed instead of loading it back.
update_wave:
        ld l,(ix+WL_ADDR)
        ld h,(ix+WL_ADDR+1)
update_wave_hl:
        ld (ix+WL_ADDR),l
        ld (ix+WL_ADDR+1),h
        ld a,(ix+CH_LOCK)
        or (ix+SM_ON)
        jr z,update_wave_chosen     ; the common case: neither an effect nor a sample
        ld a,(ix+CH_LOCK)
        or a
        ret nz                      ; an effect plays; the waveform is chosen when it ends
        ld l,(ix+SM_SRC)
        ld h,(ix+SM_SRC+1)
update_wave_chosen:
        ld a,l
        cp (ix+CH_SRC)
        jr nz,update_wave_copy
        ld a,h
        cp (ix+CH_SRC+1)
        ret z
update_wave_copy:
        ld (ix+CH_SRC),l
        ld (ix+CH_SRC+1),h
        ld c,(ix+CH_CHIP)
        ld b,SCC_WAVE/256
        ld a,h
        or l
        jr z,zero_wave              ; no waveform set yet: the zeros the chip starts with
        ld e,c
        ld d,b
        ; fall through

copy_wave:                          ; 32 LDIs, unrolled: BC only counts down
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ret

; Writes 32 zeros to the waveform registers at BC.
zero_wave:
        ld l,c
        ld h,b
        ld b,32
        xor a
zero_wave_byte:
        ld (hl),a
        inc hl
        djnz zero_wave_byte
        ret

; A playing sample: a new frame on its first tick and on ticks whose phase byte shares a bit
; with its speed mask. A control word with bits 14-15 set ends it; bit 15 alone loops to the
; offset in the next word, counted from the control word.
sample_step:
        ld a,(ix+SM_JUST)
        or a
        jr nz,sample_step_first
        ld a,(zr_phase)
        ld hl,tick_phases
        add a,l
        ld l,a
        adc a,h
        sub l
        ld h,a
        ld a,(hl)
        and (ix+SM_MASK)
        ret z
        jr sample_step_read
sample_step_first:
        ld (ix+SM_JUST),0
sample_step_read:
        ld l,(ix+SM_POS)
        ld h,(ix+SM_POS+1)
        inc hl
        ld a,(hl)
        inc hl
        add a,a
        jr nc,sample_step_frame
        jp m,sample_off
        ld e,(hl)
        inc hl
        ld d,(hl)
        dec hl
        add hl,de
sample_step_frame:
        ld (ix+SM_SRC),l
        ld (ix+SM_SRC+1),h
        ld de,32
        add hl,de
        ld (ix+SM_POS),l
        ld (ix+SM_POS+1),h
        jp update_wave

; ---------------------------------------------------------------------------------------
; Effects

; The SCC effect's tick: a first byte and a control byte (FFh FFh ends the effect; a first
; control byte 80h is the marker and the control byte follows); control bit 4 clear: 32
; bytes of waveform follow; bit 5: the volume changed; bit 6 clear: the period changed, its
; high nibble in bits 0-3 and the volume after the control byte.
scc_effect_tick:
        ld hl,(fxs_ptr)
        ld b,(hl)
        inc hl
        ld a,(hl)
        inc hl
        ld c,a
        and b
        inc a
        jr z,end_scc_effect
        ld a,c
        cp 80h
        jr nz,scc_effect_control
        ld a,(fxs_marker)
        or a
        jr nz,scc_effect_control
        inc a
        ld (fxs_marker),a
        ld c,(hl)
        inc hl
scc_effect_control:
        bit 6,c
        jr nz,scc_effect_same_period
        ld a,c
        and 0Fh
        ld (fxs_per+1),a
        ld a,b
        ld (fxs_per),a
        bit 5,c
        jr z,scc_effect_wave
        ld b,(hl)
        inc hl
        jr scc_effect_volume
scc_effect_same_period:
        bit 5,c
        jr z,scc_effect_wave
scc_effect_volume:
        ld a,b
        and 0Fh
        ld (fxs_vol),a
scc_effect_wave:
        bit 4,c
        jr nz,scc_effect_waved
        ld (fxs_src),hl
        ld de,32
        add hl,de
        ld a,1
        ld (fxs_dirty),a
scc_effect_waved:
        ld (fxs_ptr),hl
        ld hl,(fxs_per)
        ld (SCC_PERIOD+8),hl
        ld a,(fxs_vol)
        ld (SCC_VOLUME+4),a
        ld a,(fxs_dirty)
        or a
        ret z
        xor a
        ld (fxs_dirty),a
        ld hl,(fxs_src)
        ld de,SCC_WAVE+4*32
        ld a,h
        or l
        jp nz,copy_wave
        ex de,hl
        ld b,16
scc_effect_alternating:
        ld (hl),a
        inc hl
        ld (hl),0FFh
        inc hl
        djnz scc_effect_alternating
        ret

; Ends the SCC effect, if one plays: channel 4 plays the song's period, volume and waveform.
end_scc_effect:
        ld a,(fxs_on)
        or a
        ret z
        xor a
        ld (fxs_on),a
        ld ix,zr_scc4
        ld hl,SCC_PERIOD+8
        ld (zr_scc4+IMG_P),hl
        ld hl,SCC_VOLUME+4
        ld (zr_scc4+IMG_V),hl
        call store_period
        call store_volume
        ld hl,0FFFFh                ; no waveform source is there: the song's is copied
        ld (zr_scc4+CH_SRC),hl
        jp update_wave

; The PSG effect's tick: a flag byte (64 first: the marker; 16: the end), then the volume
; (bit 0), tone period (bits 1-2: 1 low byte, 3 both, 2 unchanged), noise period (bits 3-4:
; 3 new, 1 unchanged), envelope period (bits 5-6: 1 low byte, 3 both) and shape (bit 7).
psg_effect_tick:
        ld hl,(fxp_ptr)
        ld a,(hl)
        inc hl
        cp 64
        jr nz,psg_effect_flags
        ld a,(fxp_marker)
        or a
        ld a,64
        jr nz,psg_effect_flags
        ld (fxp_marker),a
        ld a,(hl)
        inc hl
psg_effect_flags:
        cp 16
        jp z,end_psg_effect
        ld c,a
        rrca
        jr nc,psg_effect_tone
        ld a,(hl)
        inc hl
        ld (fxp_r10),a
psg_effect_tone:
        ld b,0
        ld a,c
        and 6
        jr z,psg_effect_noise
        ld b,4
        cp 4
        jr z,psg_effect_noise       ; on, period unchanged
        ld a,(hl)
        inc hl
        ld (fxp_r4),a
        bit 2,c
        jr z,psg_effect_noise
        ld a,(hl)
        inc hl
        ld (fxp_r5),a
psg_effect_noise:
        ld a,c
        and 18h
        jr z,psg_effect_envelope
        ld (fxp_ownn),a
        set 5,b
        cp 18h
        jr nz,psg_effect_envelope
        ld a,(hl)
        inc hl
        ld (fxp_r6),a
psg_effect_envelope:
        ld a,b
        ld (fxp_mix),a
        bit 5,c
        jr z,psg_effect_shape
        ld a,1
        ld (fxp_owne),a
        ld a,(hl)
        inc hl
        ld (fxp_r11),a
        bit 6,c
        jr z,psg_effect_shape
        ld a,(hl)
        inc hl
        ld (fxp_r12),a
psg_effect_shape:
        bit 7,c
        jr z,psg_effect_done
        ld a,(hl)
        inc hl
        ld (fxp_r13),a
        or 80h
        ld (zr_shape),a
        ld (fxp_owne),a             ; any value but 0 marks the envelope taken
psg_effect_done:
        ld a,(fxp_r10)
        and 10h                     ; envelope mode
        jr z,psg_effect_stored
        ld (fxp_owne),a
psg_effect_stored:
        ld (fxp_ptr),hl
        ret

; HL = the first of the bank's SCC effects; skips A of them.
skip_scc_effects:
        or a
        ret z
        ld b,a
skip_scc_next:
        call skip_scc_effect
        djnz skip_scc_next
        ret

skip_scc_effect:
        ld a,(hl)
        inc hl
        and (hl)
        inc hl
        inc a
        ret z
        dec hl
        ld a,(hl)
        inc hl
        cp 80h
        jr nz,skip_scc_control
        ld a,(hl)
        inc hl
skip_scc_control:
        ld c,a
        and 60h                     ; a new period with a volume: one more byte
        cp 20h
        jr nz,skip_scc_wave
        inc hl
skip_scc_wave:
        bit 4,c
        jr nz,skip_scc_effect
        ld de,32
        add hl,de
        jr skip_scc_effect

skip_psg_effect:
        ld a,(hl)
        inc hl
        cp 64
        jr nz,skip_psg_flags
        ld a,(hl)
        inc hl
skip_psg_flags:
        cp 16
        ret z
        ld c,a
        ld e,0
        rrca
        jr nc,skip_psg_tone
        inc e
skip_psg_tone:
        ld a,c
        and 6
        jr z,skip_psg_noise
        cp 4
        jr z,skip_psg_noise
        inc e
        cp 6
        jr nz,skip_psg_noise
        inc e
skip_psg_noise:
        ld a,c
        and 18h
        cp 18h
        jr nz,skip_psg_envelope
        inc e
skip_psg_envelope:
        bit 5,c
        jr z,skip_psg_shape
        inc e
        bit 6,c
        jr z,skip_psg_shape
        inc e
skip_psg_shape:
        bit 7,c
        jr z,skip_psg_skip
        inc e
skip_psg_skip:
        ld d,0
        add hl,de
        jr skip_psg_effect

; ---------------------------------------------------------------------------------------
; AY writes

zbl_stop:
        call reset_state
        ; fall through: with the song and both effects stopped, only the AY write is left

; The tick with an effect playing: the effects, the song, and while a PSG effect plays (it
; may have ended in this tick) the AY registers 0-12 with its own over the song's, written
; on every tick.
zbl_tick_effects:
        ld a,(fxs_on)
        or a
        call nz,scc_effect_tick
        ld a,(fxp_on)
        or a
        call nz,psg_effect_tick
        ld a,(zr_song_on)
        or a
        call nz,song_tick
        ld a,(fxp_on)
        or a
        jr z,write_ay
        ; The song's registers with the effect on tone channel C: its period, volume and
        ; mixer bits, and the noise period and envelope once it has used them. The chip keeps
        ; only the bits each register has, so the effect's bytes go as they are.
psg_effect_registers:
        ld hl,zr_ay
        ld de,zr_ayout
        ld bc,13
        ldir
        ld hl,(fxp_r4)
        ld (zr_ayout+4),hl
        ld a,(fxp_ownn)
        or a
        jr z,psg_effect_registers_mixer
        ld a,(fxp_r6)
        ld (zr_ayout+6),a
psg_effect_registers_mixer:
        ld a,(zr_ay+7)
        or 24h
        ld hl,fxp_mix
        xor (hl)
        ld (zr_ayout+7),a
        ld a,(fxp_r10)
        ld (zr_ayout+10),a
        ld a,(fxp_owne)
        or a
        jr z,psg_effect_registers_done
        ld hl,(fxp_r11)
        ld (zr_ayout+11),hl
psg_effect_registers_done:
        ld hl,zr_ayout
        jr write_ay_registers

; The tick: the effects, the song, then the AY writes, which follow at once.
zbl_tick:
        ld a,(fxs_on)               ; most ticks play no effect: one test for both
        ld hl,(fxp_on)              ; L = fxp_on, H = zr_song_on
        or l
        jr nz,zbl_tick_effects
        dec h
        call z,song_tick
        ; fall through to the AY writes

; Registers 0-12 of the song when one of them changed, then register 13 when a stream writes
; a shape. A shape comes only with a mark of changed registers (the envelope's codes mark
; them before they read on, the end of a PSG effect marks them), so a tick without the mark
; writes nothing at all and costs one test.
write_ay:
        ld a,(zr_ay_dirty)
        or a
        ret z
        ld hl,zr_ay
write_ay_registers:
        xor a
        ld (zr_ay_dirty),a
        ld c,AY_WRITE
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
        inc a
        out (AY_SELECT),a
        outi
write_ay_shape:
        ; every write restarts the envelope: only on ticks whose stream writes one (the chip
        ; keeps the low four bits, so the flag in bit 7 goes along)
        ld a,(zr_shape)
        or a
        ret p
        ld b,a
        ld a,13
        out (AY_SELECT),a
        ld a,b
        out (AY_WRITE),a
        xor a
        ld (zr_shape),a
        ret

; ---------------------------------------------------------------------------------------
; Tables

; The phase byte of each tick of the 60-tick cycle: a 12-step pattern, bit 6 every fifth
; tick, bit 7 every sixth. The counter runs down, so entry k is the byte of tick
; (60 - k) mod 60 of the cycle: the song's first tick (1) reads entry 59.
tick_phases:
        db 0CFh,007h,039h,007h,00Fh,053h,0ADh,007h,01Bh,007h,06Dh,013h
        db 08Fh,007h,039h,047h,00Fh,013h,0ADh,007h,05Bh,007h,02Dh,013h
        db 08Fh,047h,039h,007h,00Fh,013h,0EDh,007h,01Bh,007h,02Dh,053h
        db 08Fh,007h,039h,007h,04Fh,013h,0ADh,007h,01Bh,047h,02Dh,013h
        db 08Fh,007h,079h,007h,00Fh,013h,0ADh,047h,01Bh,007h,02Dh,013h
