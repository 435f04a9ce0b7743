; zblplay: replay routine for song modules and sound-effect banks written by convzbl.
;
; Entry points (all change AF, BC, DE, HL, IX; none changes IY or the alternate registers):
;   zbl_init          HL = song data (the bytes of tune.sd, label `position`, at the address
;                     the module was phased at), DE = waveform block (tune.wd, label
;                     `sccwaves`), BC = table of 16 little-endian words: the address of sample
;                     file 0-15 as convzbl exports them, 0 where there is none. Resets every
;                     channel, stops any effect and starts the song at its first position.
;   zbl_tick          once per interrupt: one tick of the song and the effects, then the
;                     register writes to both chips.
;   zbl_stop          stops the song and any effect and silences both chips now (volumes 0,
;                     tone and noise off, periods 0). Call zbl_init or zbl_stop once before the
;                     first zbl_tick: the RAM block holds nothing until then.
;   zbl_sfx_init      HL = an effect bank (the bytes of tune.sng.bin of a -x conversion),
;                     B = its number of SCC effects (nc00..), C = its number of PSG effects
;                     (ny00..). The bank holds no index of its own, so the two counts come
;                     from the caller. Stops any effect.
;   zbl_start_effect  A = effect: bit 7 clear, SCC effect A; bit 7 set, PSG effect A AND 7Fh.
;                     A number the bank lacks is ignored. An SCC effect takes SCC channel 4,
;                     a PSG effect tone channel C (and the noise period or the envelope from
;                     the first tick it uses them); when the effect ends the channel plays the
;                     song again from the song's current values.
;
; The includer defines ZBL_RAM (the address of ZBL_RAM_SIZE bytes of RAM the routine owns)
; before including this source. The code writes nothing into itself, so it runs from ROM.
;
; Chips: the AY through ports A0h (register select) and A1h (data); the SCC+ as memory at
; B800h-B8AFh: the caller has selected its slot in page 2 and set SCC+ mode, so the five
; channels have waveforms of their own (32 bytes each from B800h), periods at B8A0h, volumes
; at B8AAh and the channel enable at B8AFh. Every tick writes AY registers 0-12, the SCC+
; periods, volumes and enable; register 13 only on ticks whose stream writes a shape (a write
; restarts the envelope); a waveform only when the channel's waveform changes.
;
; Two-byte references in the song data hold 15 bits of the distance from 4000h; of the two
; addresses with that distance (4000h + d and C000h + d, modulo 10000h) the one in the 32 KiB
; from the start of the song data is taken, so the data may lie anywhere as one block.

; ---------------------------------------------------------------------------------------
; RAM layout

; Fields of a channel that reads a code stream. The SCC and tone channels share the first
; 21 bytes, so their period, volume and delta codes run through the same code.
CS_PC       equ 0          ; next byte of the stream
CS_RET      equ 2          ; where a part returns to in the pattern list
CS_INPART   equ 4          ; nonzero while reading a part
CH_REST     equ 5          ; ticks of the current rest still to come
CH_REP      equ 6          ; ticks of the repeat form still to come
CH_PER      equ 7          ; period (16 bits; the chip gets the low 12)
CH_VOL      equ 9
CH_REM      equ 10         ; remembered period delta, signed
RF_F        equ 11         ; repeat form: period field (0, 1 subtract, 3 add the remembered)
RF_V        equ 12         ; repeat form: volume field (envelope: shape field)
RF_E        equ 13         ; repeat form: volume change of V = 2 (envelope: the shape)
IMG_P       equ 14         ; address of the channel's period in the register image
IMG_V       equ 16         ; address of its volume there
CH_VMASK    equ 18         ; bits of the volume register
T_MIX       equ 19         ; tone: mixer bits it switches on (tone bit k, noise bit k+3)
T_BIT       equ 20         ; tone: 1 << channel
TONE_SIZE   equ 21
SM_ON       equ 19         ; SCC: a sample plays from its file
SM_JUST     equ 20         ; its first frame is read this tick whatever the rate bits
SM_MASK     equ 21         ; frames move on ticks whose phase byte shares a bit with this
SM_POS      equ 22         ; next control word of the sample file
SM_SRC      equ 24         ; the frame the channel plays
WL_PC       equ 26         ; wave list
WL_BASE     equ 28         ; waveform the D0h codes return to
WL_STEPS    equ 30
WL_REST     equ 31
WL_REPS     equ 32
WL_DIR      equ 33         ; +1 or -1
WL_STEPB    equ 34         ; the last step byte, for repeats
WL_END      equ 35
WL_N        equ 36         ; current waveform number, -1 before the first
CH_CHIP     equ 38         ; the channel's waveform registers
CH_SRC      equ 40         ; the 32 bytes the chip holds now
WDIRTY      equ 42         ; the waveform may have changed this tick
CH_LOCK     equ 43         ; channel 4: an SCC effect plays on it
SCC_SIZE    equ 44
NOISE_SIZE  equ 6
ENV_SIZE    equ 14

; The bank and the song's addresses survive zbl_stop; everything from zr_state on is reset.
zr_bank     equ ZBL_RAM          ; effect bank
zr_bank_scc equ ZBL_RAM+3        ; its SCC effect count (B of zbl_sfx_init)
zr_bank_psg equ ZBL_RAM+2        ; its PSG effect count (C)
zr_psg_base equ ZBL_RAM+4        ; its first PSG effect
zr_sd       equ ZBL_RAM+6        ; song data
zr_wd       equ ZBL_RAM+8        ; waveform block
zr_samples  equ ZBL_RAM+10       ; sample table
zr_state    equ ZBL_RAM+12
zr_song_on  equ zr_state
zr_row      equ zr_state+1       ; next row of the position table
zr_left     equ zr_state+3       ; ticks left in the position
zr_ph12     equ zr_state+5       ; the three counters of the tick phase byte
zr_ph5      equ zr_state+6
zr_ph6      equ zr_state+7
zr_phase    equ zr_state+8
zr_song_sw  equ zr_state+9       ; the song writes the shape this tick
zr_giveback equ zr_state+10      ; an effect gave the envelope back: write the song's shape
zr_ay       equ zr_state+11      ; the song's AY registers 0-13
zr_scc      equ zr_state+25      ; the song's SCC+ periods (10), volumes (5), enable
zr_ayout    equ zr_state+41      ; AY registers with a PSG effect over the song's
zr_fxs      equ zr_state+55      ; SCC effect: stream, marker seen, period, volume, waveform
fxs_ptr     equ zr_fxs
fxs_marker  equ zr_fxs+2
fxs_per     equ zr_fxs+3
fxs_vol     equ zr_fxs+5
fxs_src     equ zr_fxs+6
fxs_dirty   equ zr_fxs+8
zr_fxp      equ zr_state+64      ; PSG effect
fxp_on      equ zr_fxp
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
fxp_sw      equ zr_fxp+14        ; it writes the shape this tick
zr_scc0     equ zr_state+79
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
        ret

zbl_stop:
        call reset_state
        jp write_chips

zbl_sfx_init:
        ld (zr_bank),hl
        ld (zr_bank_psg),bc
        xor a
        ld (fxs_on),a
        ld (fxp_on),a
        ld b,a
        ld a,(zr_bank_scc)
        or a
        jr z,zbl_sfx_init_psg_base
        ld b,a
zbl_sfx_init_walk:
        call skip_scc_effect
        djnz zbl_sfx_init_walk
zbl_sfx_init_psg_base:
        ld (zr_psg_base),hl
        ret

zbl_start_effect:
        or a
        jp m,zbl_start_effect_psg
        ld hl,zr_bank_scc
        cp (hl)
        ret nc
        ld hl,(zr_bank)
        or a
        jr z,zbl_start_effect_scc_found
        ld b,a
zbl_start_effect_scc_walk:
        call skip_scc_effect
        djnz zbl_start_effect_scc_walk
zbl_start_effect_scc_found:
        ld (fxs_ptr),hl
        ld hl,alternating_wave
        ld (fxs_src),hl
        xor a
        ld (fxs_marker),a
        ld (fxs_vol),a
        ld h,a
        ld l,a
        ld (fxs_per),hl
        inc a
        ld (fxs_dirty),a
        ld (fxs_on),a
        ret
zbl_start_effect_psg:
        and 7Fh
        ld hl,zr_bank_psg
        cp (hl)
        ret nc
        ld hl,(zr_psg_base)
        or a
        jr z,zbl_start_effect_psg_found
        ld b,a
zbl_start_effect_psg_walk:
        call skip_psg_effect
        djnz zbl_start_effect_psg_walk
zbl_start_effect_psg_found:
        ld (fxp_ptr),hl
        call end_psg_effect         ; the envelope of an effect cut short goes back first
        ld hl,fxp_marker
        ld b,fxp_sw-fxp_marker+1
        xor a
zbl_start_effect_psg_clear:
        ld (hl),a
        inc hl
        djnz zbl_start_effect_psg_clear
        inc a
        ld (fxp_on),a
        ret

zbl_tick:
        call scc_effect_tick
        call psg_effect_tick
        ld a,(zr_song_on)
        or a
        call nz,song_tick
        jp write_chips

; ---------------------------------------------------------------------------------------
; State

; Clears the play state, sets the register images to silence and every channel's fixed
; fields. Keeps HL.
reset_state:
        push hl
        ld hl,zr_state
        ld bc,STATE_SIZE
reset_state_clear:
        ld (hl),0
        inc hl
        dec bc
        ld a,b
        or c
        jr nz,reset_state_clear
        ld a,MIXER_OFF
        ld (zr_ay+7),a
        ld a,1Fh
        ld (zr_scc+15),a
        ld ix,zr_scc0
        ld hl,zr_scc
        ld de,zr_scc+10
        ld bc,SCC_WAVE
reset_state_scc_fields:
        ld (ix+IMG_P),l
        ld (ix+IMG_P+1),h
        inc hl
        inc hl
        ld (ix+IMG_V),e
        ld (ix+IMG_V+1),d
        inc de
        ld (ix+CH_VMASK),0Fh
        ld (ix+CH_CHIP),c
        ld (ix+CH_CHIP+1),b
        ld (ix+WL_N),0FFh
        ld (ix+WL_N+1),0FFh
        push hl
        push de
        push bc
        ld hl,zero_wave
        ld (ix+CH_SRC),l
        ld (ix+CH_SRC+1),h
        ld e,c
        ld d,b
        call copy_wave              ; the chip's waveforms start as the zeros the song expects
        pop hl
        ld de,32
        add hl,de
        ld c,l
        ld b,h
        pop de
        pop hl
        push de
        ld de,SCC_SIZE
        add ix,de
        pop de
        ld a,l
        cp zr_scc+10 AND 0FFh
        jr nz,reset_state_scc_fields
        ld ix,zr_tone0
        ld hl,zr_ay
        ld de,zr_ay+8
        ld c,1
reset_state_tone_fields:
        ld (ix+IMG_P),l
        ld (ix+IMG_P+1),h
        inc hl
        inc hl
        ld (ix+IMG_V),e
        ld (ix+IMG_V+1),d
        inc de
        ld (ix+CH_VMASK),1Fh
        ld (ix+T_BIT),c
        push de
        ld de,TONE_SIZE
        add ix,de
        pop de
        sla c
        bit 3,c
        jr z,reset_state_tone_fields
        pop hl
        ret

; ---------------------------------------------------------------------------------------
; The song's tick

song_tick:
        ; the tick phase byte: a 12-step pattern, bit 6 every fifth tick, bit 7 every sixth
        ld hl,zr_ph12
        ld a,(hl)
        inc a
        cp 12
        jr c,song_tick_p12
        xor a
song_tick_p12:
        ld (hl),a
        ld de,tick_phases
        add a,e
        ld e,a
        adc a,d
        sub e
        ld d,a
        ld a,(de)
        ld c,a
        inc hl
        ld a,(hl)
        inc a
        cp 5
        jr c,song_tick_p5
        xor a
        set 6,c
song_tick_p5:
        ld (hl),a
        inc hl
        ld a,(hl)
        inc a
        cp 6
        jr c,song_tick_p6
        xor a
        set 7,c
song_tick_p6:
        ld (hl),a
        inc hl
        ld (hl),c

        ld hl,(zr_left)
        ld a,h
        or l
        jr nz,song_tick_in_position
        call next_position
        ret nc
        ld hl,(zr_left)
song_tick_in_position:
        dec hl
        ld (zr_left),hl

        ; SCC channels: codes, wave list, then the waveform the chip plays
        ld hl,zr_scc0+CH_REST
        ld a,(hl)
        or a
        jr z,song_tick_codes0
        dec (hl)
song_tick_wl0:
        ld a,(zr_scc0+WL_END)
        or a
        jr nz,song_tick_wv0
        ld ix,zr_scc0
        call wl_tick
song_tick_wv0:
        ld a,(zr_scc0+SM_ON)
        ld hl,zr_scc0+WDIRTY
        or (hl)
        jr z,song_tick_ch1
        ld ix,zr_scc0
        call channel_wave
        jr song_tick_ch1
song_tick_codes0:
        ld ix,zr_scc0
        call scc_codes
        jr song_tick_wl0

song_tick_ch1:
        ld hl,zr_scc1+CH_REST
        ld a,(hl)
        or a
        jr z,song_tick_codes1
        dec (hl)
song_tick_wl1:
        ld a,(zr_scc1+WL_END)
        or a
        jr nz,song_tick_wv1
        ld ix,zr_scc1
        call wl_tick
song_tick_wv1:
        ld a,(zr_scc1+SM_ON)
        ld hl,zr_scc1+WDIRTY
        or (hl)
        jr z,song_tick_ch2
        ld ix,zr_scc1
        call channel_wave
        jr song_tick_ch2
song_tick_codes1:
        ld ix,zr_scc1
        call scc_codes
        jr song_tick_wl1

song_tick_ch2:
        ld hl,zr_scc2+CH_REST
        ld a,(hl)
        or a
        jr z,song_tick_codes2
        dec (hl)
song_tick_wl2:
        ld a,(zr_scc2+WL_END)
        or a
        jr nz,song_tick_wv2
        ld ix,zr_scc2
        call wl_tick
song_tick_wv2:
        ld a,(zr_scc2+SM_ON)
        ld hl,zr_scc2+WDIRTY
        or (hl)
        jr z,song_tick_ch3
        ld ix,zr_scc2
        call channel_wave
        jr song_tick_ch3
song_tick_codes2:
        ld ix,zr_scc2
        call scc_codes
        jr song_tick_wl2

song_tick_ch3:
        ld hl,zr_scc3+CH_REST
        ld a,(hl)
        or a
        jr z,song_tick_codes3
        dec (hl)
song_tick_wl3:
        ld a,(zr_scc3+WL_END)
        or a
        jr nz,song_tick_wv3
        ld ix,zr_scc3
        call wl_tick
song_tick_wv3:
        ld a,(zr_scc3+SM_ON)
        ld hl,zr_scc3+WDIRTY
        or (hl)
        jr z,song_tick_ch4
        ld ix,zr_scc3
        call channel_wave
        jr song_tick_ch4
song_tick_codes3:
        ld ix,zr_scc3
        call scc_codes
        jr song_tick_wl3

song_tick_ch4:
        ld hl,zr_scc4+CH_REST
        ld a,(hl)
        or a
        jr z,song_tick_codes4
        dec (hl)
song_tick_wl4:
        ld a,(zr_scc4+WL_END)
        or a
        jr nz,song_tick_wv4
        ld ix,zr_scc4
        call wl_tick
song_tick_wv4:
        ld a,(zr_scc4+SM_ON)
        ld hl,zr_scc4+WDIRTY
        or (hl)
        jr z,song_tick_tone
        ld ix,zr_scc4
        call channel_wave
        jr song_tick_tone
song_tick_codes4:
        ld ix,zr_scc4
        call scc_codes
        jr song_tick_wl4

song_tick_tone:
        ld hl,zr_tone0+CH_REST
        ld a,(hl)
        or a
        jr z,song_tick_tcodes0
        dec (hl)
        jr song_tick_tone1
song_tick_tcodes0:
        ld ix,zr_tone0
        call tone_codes
song_tick_tone1:
        ld hl,zr_tone1+CH_REST
        ld a,(hl)
        or a
        jr z,song_tick_tcodes1
        dec (hl)
        jr song_tick_tone2
song_tick_tcodes1:
        ld ix,zr_tone1
        call tone_codes
song_tick_tone2:
        ld hl,zr_tone2+CH_REST
        ld a,(hl)
        or a
        jr z,song_tick_tcodes2
        dec (hl)
        jr song_tick_noise
song_tick_tcodes2:
        ld ix,zr_tone2
        call tone_codes

song_tick_noise:
        ld hl,zr_noise+CH_REST
        ld a,(hl)
        or a
        jr z,song_tick_ncodes
        dec (hl)
        jr song_tick_envelope
song_tick_ncodes:
        ld ix,zr_noise
        call noise_codes

song_tick_envelope:
        xor a
        ld (zr_song_sw),a
        ld hl,zr_env+CH_REST
        or (hl)
        jr z,song_tick_ecodes
        dec (hl)
        ret
song_tick_ecodes:
        ld ix,zr_env
        jp env_codes

; Reads the next row of the position table, following the loop at its end. Carry clear: the
; table has no row to play, the song stops.
next_position:
        ld hl,(zr_row)
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        ld a,d
        or e
        jr nz,next_position_row
        ld e,(hl)
        inc hl
        ld d,(hl)
        ex de,hl
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        ld a,d
        or e
        jr nz,next_position_row
        ld (zr_song_on),a
        ret
next_position_row:
        ld (zr_left),de
        ld ix,zr_scc0
        ld b,5
next_position_scc_lists:
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        ld (ix+CS_PC),e
        ld (ix+CS_PC+1),d
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        ld (ix+WL_PC),e
        ld (ix+WL_PC+1),d
        xor a
        ld (ix+CS_INPART),a
        ld (ix+WL_END),a
        ld (ix+WL_STEPB),a
        dec a
        ld (ix+WL_BASE+1),a
        ld de,SCC_SIZE
        add ix,de
        djnz next_position_scc_lists
        ld ix,zr_tone0
        ld b,5                      ; the three tone lists, the noise list, the envelope list
next_position_psg_lists:
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        ld (ix+CS_PC),e
        ld (ix+CS_PC+1),d
        ld (ix+CS_INPART),0
        ld de,TONE_SIZE
        ld a,b
        cp 2                        ; the noise channel's fields are fewer
        jr nz,next_position_next_list
        ld de,NOISE_SIZE
next_position_next_list:
        add ix,de
        djnz next_position_psg_lists
        ld (zr_row),hl
        scf
        ret

; ---------------------------------------------------------------------------------------
; Code streams

; The first byte of the next code of channel IX in A, HL just after it; follows references
; into parts and part ends back into the pattern list.
next_code:
        ld l,(ix+CS_PC)
        ld h,(ix+CS_PC+1)
next_code_hl:
        ld a,(hl)
        bit 0,a
        jr nz,next_code_hl_reference
        or a
        jr z,next_code_hl_part_end
        inc hl
        ret
next_code_hl_reference:
        rrca
        and 7Fh
        add a,40h
        ld d,a
        inc hl
        ld e,(hl)
        inc hl
        ld a,(ix+CS_INPART)
        or a
        jr nz,next_code_hl_in_part
        ld (ix+CS_RET),l
        ld (ix+CS_RET+1),h
        inc (ix+CS_INPART)
next_code_hl_in_part:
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
next_code_hl_part_end:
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
        dec a
        jr code_rest_set
code_rest_short:
        rrca
        rrca
        rrca
        and 1Fh
        sub 2
code_rest_set:
        ld (ix+CH_REST),a
        jr save_pc

; The same for the noise and envelope streams, whose rests count in steps of 4.
code_rest4:
        ld a,b
        cp 4
        jr nz,code_rest4_short
        ld a,(hl)
        inc hl
        dec a
        jr code_rest_set
code_rest4_short:
        rrca
        rrca
        and 3Fh
        sub 2
        jr code_rest_set

; ---------------------------------------------------------------------------------------
; SCC and tone codes

scc_codes:
        ld a,(ix+CH_REP)
        or a
        jr z,scc_codes_read
        dec (ix+CH_REP)
        jp apply_form
scc_codes_read:
        call next_code
scc_codes_code:
        ld b,a
        and 7
        jr z,code_rest
        cp 4
        jr z,scc_codes_volume
        cp 6
        jp nz,delta_code
        ; full code: period high nibble in the code, then period low, volume, and with bit 3
        ; a sample start
        ld a,b
        rrca
        rrca
        rrca
        rrca
        and 0Fh
        ld (ix+CH_PER+1),a
        ld a,(hl)
        inc hl
        ld (ix+CH_PER),a
        ld a,(hl)
        inc hl
        ld (ix+CH_VOL),a
        bit 3,b
        jr z,scc_codes_stored
        ld a,(hl)
        inc hl
        call sample_start
scc_codes_stored:
        call save_pc
        jp store_period_volume
scc_codes_volume:
        bit 3,b
        jr nz,scc_codes_sample_code
        ld a,b
        rrca
        rrca
        rrca
        rrca
        and 0Fh
        ld (ix+CH_VOL),a
        call save_pc
        jp store_period_volume
scc_codes_sample_code:
        ld a,b
        cp 0Ch
        jr nz,scc_codes_speed
        ld (ix+SM_ON),0
        ld (ix+WDIRTY),1
        jr scc_codes_next
scc_codes_speed:
        cp 2Ch
        jr c,scc_codes_next                  ; 1Ch changes nothing the chip plays
        rrca
        rrca
        rrca
        rrca
        and 0Fh
        sub 2                       ; speed index 0-13: 0, and 9 or more, never move on
        jr z,scc_codes_mask
        cp 9
        jr nc,scc_codes_zero_mask
        ld b,a
        ld a,80h
scc_codes_shift:
        rlca
        djnz scc_codes_shift
        jr scc_codes_mask
scc_codes_zero_mask:
        xor a
scc_codes_mask:
        ld (ix+SM_MASK),a
scc_codes_next:
        call next_code_hl
        jr scc_codes_code

; A = the start code's sample byte: sample number in bits 3-6, speed in bits 0-2.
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
        ld (ix+SM_POS),l
        ld (ix+SM_POS+1),h
        or h                        ; no file: nothing plays
        jr z,sample_start_off
        ld a,1
sample_start_off:
        ld (ix+SM_ON),a
        ld (ix+SM_JUST),a
        ld (ix+WDIRTY),1
        pop hl
        ret

tone_codes:
        ld a,(ix+CH_REP)
        or a
        jr z,tone_codes_read
        dec (ix+CH_REP)
        jp apply_form
tone_codes_read:
        call next_code
tone_codes_code:
        ld b,a
        and 7
        jp z,code_rest
        cp 4
        jr z,tone_codes_volume
        cp 6
        jp nz,delta_code
        bit 3,b
        jr nz,tone_codes_mixer
        ld a,b
        rrca
        rrca
        rrca
        rrca
        and 0Fh
        ld (ix+CH_PER+1),a
        ld a,(hl)
        inc hl
        ld (ix+CH_PER),a
        ld a,(hl)
        inc hl
        ld (ix+CH_VOL),a
        call save_pc
        jp store_period_volume
tone_codes_volume:
        ld a,b
        rrca
        rrca
        rrca
        and 1Fh
        ld (ix+CH_VOL),a
        call save_pc
        jp store_period_volume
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
        call next_code_hl
        jr tone_codes_code

; Delta code B (low three bits 2), stream HL: 02h n repeats the last change n ticks;
; otherwise bits 4-5 change the period (1 subtract the remembered delta, 2 a new delta
; operand, 3 add the remembered one), bits 6-7 the volume (1 up, 2 by an operand, 3 down),
; and bit 3 makes the change twice.
delta_code:
        ld a,b
        cp 2
        jr nz,delta_code_fields
        ld a,(hl)
        inc hl
        dec a
        ld (ix+CH_REP),a
        call save_pc
        jr apply_form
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
        cp 2
        jr nz,delta_code_v
        ld a,(hl)
        inc hl
        ld (ix+RF_E),a
delta_code_v:
        bit 3,b
        jr z,delta_code_once
        ld (ix+CH_REP),1
delta_code_once:
        call save_pc
        ; fall through

; Applies the repeat form to channel IX and stores the result in the register image.
apply_form:
        call apply_period
        ld a,(ix+RF_V)
        or a
        jr z,store_period_volume
        dec a
        jr z,apply_form_up
        dec a
        jr z,apply_form_by
        dec (ix+CH_VOL)
        jr store_period_volume
apply_form_up:
        inc (ix+CH_VOL)
        jr store_period_volume
apply_form_by:
        ld a,(ix+CH_VOL)
        add a,(ix+RF_E)
        ld (ix+CH_VOL),a
        ; fall through

store_period_volume:
        ld l,(ix+IMG_P)
        ld h,(ix+IMG_P+1)
        ld a,(ix+CH_PER)
        ld (hl),a
        inc hl
        ld a,(ix+CH_PER+1)
        and 0Fh
        ld (hl),a
        ld l,(ix+IMG_V)
        ld h,(ix+IMG_V+1)
        ld a,(ix+CH_VOL)
        and (ix+CH_VMASK)
        ld (hl),a
        ret

; The period field of the repeat form: 0 nothing, 1 subtract, 3 add the remembered delta.
apply_period:
        ld a,(ix+RF_F)
        or a
        ret z
        ld e,(ix+CH_REM)
        ld d,0
        bit 7,e
        jr z,apply_period_positive
        dec d
apply_period_positive:
        ld l,(ix+CH_PER)
        ld h,(ix+CH_PER+1)
        dec a
        jr nz,apply_period_add
        or a
        sbc hl,de
        jr apply_period_store
apply_period_add:
        add hl,de
apply_period_store:
        ld (ix+CH_PER),l
        ld (ix+CH_PER+1),h
        ret

; ---------------------------------------------------------------------------------------
; Noise and envelope codes

noise_codes:
        call next_code
noise_codes_code:
        ld b,a
        and 3
        jp z,code_rest4
        ld a,b
        and 7
        cp 2
        jr nz,noise_codes_marker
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

env_codes:
        ld a,(ix+CH_REP)
        or a
        jr z,env_codes_read
        dec (ix+CH_REP)
        jr env_form
env_codes_read:
        call next_code
        ld b,a
        and 3
        jp z,code_rest4
        ld a,b
        and 7
        cp 6
        jr nz,env_codes_delta
        ; full code: bit 4 a shape in bits 5-7, bit 3 a period of two bytes
        bit 4,b
        jr z,env_codes_no_shape
        ld a,b
        rlca
        rlca
        rlca
        and 7
        ld (zr_ay+13),a
        ld a,1
        ld (zr_song_sw),a
env_codes_no_shape:
        bit 3,b
        jp z,save_pc
        ld a,(hl)
        inc hl
        ld (ix+CH_PER),a
        ld (zr_ay+11),a
        ld a,(hl)
        inc hl
        ld (ix+CH_PER+1),a
        ld (zr_ay+12),a
        jp save_pc
env_codes_delta:
        ld a,b
        cp 2
        jr nz,env_codes_fields
        ld a,(hl)
        inc hl
        dec a
        ld (ix+CH_REP),a
        call save_pc
        jr env_form
env_codes_fields:
        rrca
        rrca
        rrca
        rrca
        ld c,a
        and 3
        cp 2
        jr nz,env_codes_f
        ld a,(hl)
        inc hl
        ld (ix+CH_REM),a
        ld a,3
env_codes_f:
        ld (ix+RF_F),a
        ld a,c
        rrca
        rrca
        and 3
        ld (ix+RF_V),a
        cp 3
        jr nz,env_codes_v
        ld a,(hl)
        inc hl
        ld (ix+RF_E),a
env_codes_v:
        bit 3,b
        jr z,env_codes_once
        ld (ix+CH_REP),1
env_codes_once:
        call save_pc
        ; fall through

; The envelope's repeat form: the period as for tones; a shape field other than 0 writes the
; shape (3: a new one).
env_form:
        call apply_period
        ld a,(ix+CH_PER)
        ld (zr_ay+11),a
        ld a,(ix+CH_PER+1)
        ld (zr_ay+12),a
        ld a,(ix+RF_V)
        or a
        ret z
        cp 3
        jr nz,env_form_written
        ld a,(ix+RF_E)
        ld (zr_ay+13),a
env_form_written:
        ld a,1
        ld (zr_song_sw),a
        ret

; ---------------------------------------------------------------------------------------
; Waveforms

; One tick of channel IX's wave list. Steps move the waveform number, rests hold it, set
; codes load it (and the base that D0h codes return to).
wl_tick:
        ld a,(ix+WL_STEPS)
        or a
        jr nz,wl_tick_step
        ld a,(ix+WL_REST)
        or a
        jr nz,wl_tick_rest
        ld a,(ix+WL_REPS)
        or a
        jr z,wl_tick_read
        dec (ix+WL_REPS)
        ld a,(ix+WL_STEPB)
        call load_step
        ld a,(ix+WL_STEPS)
        or a
        jr nz,wl_tick_step
        ld a,(ix+WL_REST)
        or a
        jr z,wl_tick_read
wl_tick_rest:
        dec (ix+WL_REST)
        ret
wl_tick_step:
        dec (ix+WL_STEPS)
wl_tick_move:
        ld l,(ix+WL_N)
        ld h,(ix+WL_N+1)
        ld e,(ix+WL_DIR)
        ld d,0
        bit 7,e
        jr z,wl_tick_forward
        dec d
wl_tick_forward:
        add hl,de
        ld (ix+WL_N),l
        ld (ix+WL_N+1),h
        ld (ix+WDIRTY),1
        ret
wl_tick_read:
        ld l,(ix+WL_PC)
        ld h,(ix+WL_PC+1)
        ld a,(hl)
        inc hl
        ld (ix+WL_PC),l
        ld (ix+WL_PC+1),h
        or a
        jr z,wl_tick_ended
        jp p,wl_tick_step_code
        cp 0A0h
        jr c,wl_tick_rest_code
        cp 0C0h
        jr c,wl_tick_repeat_code
        ld b,a
        and 0F0h
        cp 0D0h
        jr z,wl_tick_return
        ld a,b                      ; set: bit 5 is bit 8 of the number, the next byte bits 0-7
        rlca
        rlca
        rlca
        and 1
        ld d,a
        ld e,(hl)
        inc hl
        ld (ix+WL_PC),l
        ld (ix+WL_PC+1),h
        ld (ix+WL_BASE),e
        ld (ix+WL_BASE+1),d
        jr wl_tick_set
wl_tick_return:
        ld e,(ix+WL_BASE)
        ld d,(ix+WL_BASE+1)
wl_tick_set:
        ld (ix+WL_N),e
        ld (ix+WL_N+1),d
        ld (ix+WDIRTY),1
        ld a,b
        and 0Fh
        ld (ix+WL_REST),a
        ret
wl_tick_rest_code:
        and 1Fh
        ld (ix+WL_REST),a
        ret
wl_tick_repeat_code:
        and 1Fh
        ld (ix+WL_REPS),a
        ld a,(ix+WL_STEPB)
        jr wl_tick_steps
wl_tick_step_code:
        ld (ix+WL_STEPB),a
wl_tick_steps:
        call load_step
        jp wl_tick_step
wl_tick_ended:
        inc a
        ld (ix+WL_END),a
        ret

; Step byte A: bits 3-5 ticks that move the waveform, bits 0-2 ticks that hold it, bit 6 back.
load_step:
        ld c,a
        and 7
        ld (ix+WL_REST),a
        ld a,c
        rrca
        rrca
        rrca
        and 7
        ld (ix+WL_STEPS),a
        ld a,1
        bit 6,c
        jr z,load_step_dir
        neg
load_step_dir:
        ld (ix+WL_DIR),a
        ret

; The sample frame of this tick and then, when it may have changed, the channel's waveform.
channel_wave:
        ld a,(ix+SM_ON)
        or a
        call nz,sample_step
        ld a,(ix+WDIRTY)
        or a
        ret z
; The waveform channel IX plays now, copied to the chip when it is not the one there.
update_wave:
        ld a,(ix+CH_LOCK)
        or a
        ret nz                      ; the effect plays; the flag stays for when it ends
        ld (ix+WDIRTY),a
        ld a,(ix+SM_ON)
        or a
        jr z,update_wave_listed
        ld l,(ix+SM_SRC)
        ld h,(ix+SM_SRC+1)
        jr update_wave_chosen
update_wave_listed:
        ld l,(ix+WL_N)
        ld h,(ix+WL_N+1)
        bit 7,h
        jr nz,update_wave_none
        add hl,hl
        add hl,hl
        add hl,hl
        add hl,hl
        add hl,hl
        ld de,(zr_wd)
        add hl,de
        jr update_wave_chosen
update_wave_none:
        ld hl,zero_wave             ; no waveform set yet: the zeros the chip starts with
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
        ld e,(ix+CH_CHIP)
        ld d,(ix+CH_CHIP+1)
        ; fall through

copy_wave:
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

; A playing sample: a new frame on its first tick and on ticks whose phase byte shares a bit
; with its speed mask. A control word with bits 14-15 set ends it; bit 15 alone loops to the
; offset in the next word, counted from the control word.
sample_step:
        ld a,(ix+SM_JUST)
        or a
        jr nz,sample_step_first
        ld a,(zr_phase)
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
        ld (ix+WDIRTY),1
        add a,a
        jr nc,sample_step_frame
        jp m,sample_step_end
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
        ret
sample_step_end:
        ld (ix+SM_ON),0
        ret

; ---------------------------------------------------------------------------------------
; Effects

; The SCC effect's tick: a first byte and a control byte (FFh FFh ends the effect; a first
; control byte 80h is the marker and the control byte follows); control bit 4 clear: 32
; bytes of waveform follow; bit 5: the volume changed; bit 6 clear: the period changed, its
; high nibble in bits 0-3 and the volume after the control byte.
scc_effect_tick:
        ld a,(fxs_on)
        or a
        ret z
        ld hl,(fxs_ptr)
        ld b,(hl)
        inc hl
        ld a,(hl)
        inc hl
        ld c,a
        and b
        inc a
        jr z,scc_effect_tick_end
        ld a,c
        cp 80h
        jr nz,scc_effect_tick_control
        ld a,(fxs_marker)
        or a
        jr nz,scc_effect_tick_control
        inc a
        ld (fxs_marker),a
        ld c,(hl)
        inc hl
scc_effect_tick_control:
        bit 6,c
        jr nz,scc_effect_tick_same_period
        ld a,c
        and 0Fh
        ld (fxs_per+1),a
        ld a,b
        ld (fxs_per),a
        bit 5,c
        jr z,scc_effect_tick_wave
        ld b,(hl)
        inc hl
        jr scc_effect_tick_volume
scc_effect_tick_same_period:
        bit 5,c
        jr z,scc_effect_tick_wave
scc_effect_tick_volume:
        ld a,b
        and 0Fh
        ld (fxs_vol),a
scc_effect_tick_wave:
        bit 4,c
        jr nz,scc_effect_tick_waved
        ld (fxs_src),hl
        ld de,32
        add hl,de
        ld a,1
        ld (fxs_dirty),a
scc_effect_tick_waved:
        ld (fxs_ptr),hl
        ld a,(fxs_dirty)
        or a
        ret z
        xor a
        ld (fxs_dirty),a
        ld hl,(fxs_src)
        ld de,SCC_WAVE+4*32
        jp copy_wave
scc_effect_tick_end:
        ld (fxs_on),a               ; the song's channel 4 again, its waveform copied anew
        ld hl,0FFFFh
        ld (zr_scc4+CH_SRC),hl
        ld ix,zr_scc4
        jp update_wave

; The PSG effect's tick: a flag byte (64 first: the marker; 16: the end), then the volume
; (bit 0), tone period (bits 1-2: 1 low byte, 3 both, 2 unchanged), noise period (bits 3-4:
; 3 new, 1 unchanged), envelope period (bits 5-6: 1 low byte, 3 both) and shape (bit 7).
psg_effect_tick:
        ld a,(fxp_on)
        or a
        ret z
        xor a
        ld (fxp_sw),a
        ld hl,(fxp_ptr)
        ld a,(hl)
        inc hl
        cp 64
        jr nz,psg_effect_tick_flags
        ld a,(fxp_marker)
        or a
        ld a,64
        jr nz,psg_effect_tick_flags
        ld (fxp_marker),a
        ld a,(hl)
        inc hl
psg_effect_tick_flags:
        cp 16
        jr z,end_psg_effect
        ld c,a
        rrca
        jr nc,psg_effect_tick_tone
        ld a,(hl)
        inc hl
        ld (fxp_r10),a
psg_effect_tick_tone:
        ld b,0
        ld a,c
        and 6
        jr z,psg_effect_tick_noise
        ld b,4
        cp 4
        jr z,psg_effect_tick_noise                 ; on, period unchanged
        ld a,(hl)
        inc hl
        ld (fxp_r4),a
        bit 2,c
        jr z,psg_effect_tick_noise
        ld a,(hl)
        inc hl
        ld (fxp_r5),a
psg_effect_tick_noise:
        ld a,c
        and 18h
        jr z,psg_effect_tick_envelope
        ld (fxp_ownn),a
        set 5,b
        cp 18h
        jr nz,psg_effect_tick_envelope
        ld a,(hl)
        inc hl
        ld (fxp_r6),a
psg_effect_tick_envelope:
        ld a,b
        ld (fxp_mix),a
        bit 5,c
        jr z,psg_effect_tick_shape
        ld a,1
        ld (fxp_owne),a
        ld a,(hl)
        inc hl
        ld (fxp_r11),a
        bit 6,c
        jr z,psg_effect_tick_shape
        ld a,(hl)
        inc hl
        ld (fxp_r12),a
psg_effect_tick_shape:
        bit 7,c
        jr z,psg_effect_tick_done
        ld a,(hl)
        inc hl
        ld (fxp_r13),a
        ld a,1
        ld (fxp_sw),a
        ld (fxp_owne),a
psg_effect_tick_done:
        ld a,(fxp_r10)
        and 10h                     ; envelope mode
        jr z,psg_effect_tick_stored
        ld a,1
        ld (fxp_owne),a
psg_effect_tick_stored:
        ld (fxp_ptr),hl
        ret

; Ends the PSG effect: an envelope it took is given back with the song's shape.
end_psg_effect:
        xor a
        ld (fxp_on),a
        ld hl,fxp_owne
        or (hl)
        ret z
        ld (zr_giveback),a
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
        jr nz,skip_scc_effect_control
        ld a,(hl)
        inc hl
skip_scc_effect_control:
        ld c,a
        and 60h                     ; a new period with a volume: one more byte
        cp 20h
        jr nz,skip_scc_effect_wave
        inc hl
skip_scc_effect_wave:
        bit 4,c
        jr nz,skip_scc_effect
        ld de,32
        add hl,de
        jr skip_scc_effect

skip_psg_effect:
        ld a,(hl)
        inc hl
        cp 64
        jr nz,skip_psg_effect_flags
        ld a,(hl)
        inc hl
skip_psg_effect_flags:
        cp 16
        ret z
        ld c,a
        ld e,0
        rrca
        jr nc,skip_psg_effect_tone
        inc e
skip_psg_effect_tone:
        ld a,c
        and 6
        jr z,skip_psg_effect_noise
        cp 4
        jr z,skip_psg_effect_noise
        inc e
        cp 6
        jr nz,skip_psg_effect_noise
        inc e
skip_psg_effect_noise:
        ld a,c
        and 18h
        cp 18h
        jr nz,skip_psg_effect_envelope
        inc e
skip_psg_effect_envelope:
        bit 5,c
        jr z,skip_psg_effect_shape
        inc e
        bit 6,c
        jr z,skip_psg_effect_shape
        inc e
skip_psg_effect_shape:
        bit 7,c
        jr z,skip_psg_effect_skip
        inc e
skip_psg_effect_skip:
        ld d,0
        add hl,de
        jr skip_psg_effect

; ---------------------------------------------------------------------------------------
; Register writes

write_chips:
        ld hl,zr_scc
        ld de,SCC_PERIOD
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ld a,(fxs_on)
        or a
        jr nz,write_chips_scc_effect
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        ldi
        jr write_chips_enable
write_chips_scc_effect:
        ld hl,(fxs_per)
        ld (SCC_PERIOD+8),hl
        ld hl,zr_scc+10
        ld de,SCC_VOLUME
        ldi
        ldi
        ldi
        ldi
        ld a,(fxs_vol)
        ld (de),a
write_chips_enable:
        ld a,1Fh
        ld (SCC_ENABLE),a

        ld hl,zr_ay
        ld a,(fxp_on)
        or a
        call nz,psg_effect_registers
        ld c,AY_WRITE
        xor a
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
        ; the shape only when a stream writes one: every write restarts the envelope
        ld a,(fxp_on)
        ld hl,fxp_owne
        and (hl)
        jr z,write_chips_song_shape
        ld a,(fxp_sw)
        or a
        ret z
        ld a,(fxp_r13)
        jr write_chips_shape
write_chips_song_shape:
        ld a,(zr_song_sw)
        ld hl,zr_giveback
        or (hl)
        ret z
        ld (hl),0
        ld a,(zr_ay+13)
write_chips_shape:
        and 0Fh
        ld b,a
        ld a,13
        out (AY_SELECT),a
        ld a,b
        out (AY_WRITE),a
        ret

; The AY registers with the PSG effect on tone channel C: its period, volume and mixer bits,
; and the noise period and envelope once it has used them. HL = the registers to write.
psg_effect_registers:
        ld hl,zr_ay
        ld de,zr_ayout
        ld bc,14
        ldir
        ld hl,(fxp_r4)
        ld a,h
        and 0Fh
        ld h,a
        ld (zr_ayout+4),hl
        ld a,(fxp_ownn)
        or a
        jr z,psg_effect_registers_mixer
        ld a,(fxp_r6)
        and 1Fh
        ld (zr_ayout+6),a
psg_effect_registers_mixer:
        ld a,(zr_ay+7)
        or 24h
        ld hl,fxp_mix
        xor (hl)
        ld (zr_ayout+7),a
        ld a,(fxp_r10)
        and 1Fh
        ld (zr_ayout+10),a
        ld a,(fxp_owne)
        or a
        jr z,psg_effect_registers_done
        ld hl,(fxp_r11)
        ld (zr_ayout+11),hl
psg_effect_registers_done:
        ld hl,zr_ayout
        ret

; ---------------------------------------------------------------------------------------
; Tables

tick_phases:
        db 0Fh,13h,2Dh,07h,1Bh,07h,2Dh,13h,0Fh,07h,39h,07h

zero_wave:
        ds 32,0

; An SCC effect's waveform until it sets one.
alternating_wave:
        db 0,0FFh,0,0FFh,0,0FFh,0,0FFh,0,0FFh,0,0FFh,0,0FFh,0,0FFh
        db 0,0FFh,0,0FFh,0,0FFh,0,0FFh,0,0FFh,0,0FFh,0,0FFh,0,0FFh

zbl_code_end:
