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
; the first 19 bytes, so their delta codes run through the same code. The rest counter comes
; first: the tick's check finds it by address, and that address is the channel's, so the
; channel whose rest ran out is found without arithmetic. The readers walk on from it by HL,
; so the fields of the commonest codes follow in the order they are walked: the repeat
; count, the stream, the volume register's address and the volume (CS_INPART stays 4 bytes
; after CS_PC, CS_RET 2 after it: the reference follower walks them so). The repeat form is
; kept as what it adds, a period step and a volume step, so a repeat tick decodes nothing:
; it walks down from the steps through the period's register address to the period (a
; volume step, rarer, goes on to the mask and back to the volume). The remembered delta lies
; above the steps: a delta code's walk starts there and comes down storing the steps, then
; applies them from the registers it computed them in.
CH_REST     equ 0          ; ticks until the next code is read (0: 256)
CH_REP      equ 1          ; ticks of the repeat form still to come
CS_PC       equ 2          ; next byte of the stream
IMG_V       equ 4          ; where its volume goes: SCC+ register, AY image (the envelope:
                           ; its own CH_VOL)
CS_INPART   equ 6          ; nonzero while reading a part
CH_VOL      equ 7          ; the volume, as its register takes it
CS_RET      equ 8          ; where a part returns to in the pattern list
NOISE_SIZE  equ 10
CH_PER      equ 10         ; period, 12 bits (the envelope's is zr_ay+11, this unread)
IMG_P       equ 12         ; where its period goes (the envelope's: its own CH_PER)
CH_STEP     equ 14         ; repeat form: what it adds to the period (16 bits), 0 nothing
CH_VSTEP    equ 16         ; repeat form: what it adds to the volume, 0 nothing (the
                           ; envelope: not 0 writes the shape)
CH_REM      equ 17         ; remembered period delta, signed
CH_VMASK    equ 18         ; bits of the volume register (the envelope's: 0)
ENV_SIZE    equ 19
T_MIX       equ 20         ; tone: mixer bits it switches on (tone bit k, noise bit k+3)
T_BIT       equ 21         ; tone: 1 << channel
TONE_SIZE   equ 22
SM_BIT      equ 20         ; 1 << channel, its bit in zr_samples_on
WL_BASE     equ 21         ; address of the waveform the D0h codes return to
; A list's tick walks its fields from WL_REST by HL in this order, up to CH_CHIP; the
; fields of its codes, read less often, lie before it.
WL_PC       equ 23         ; wave list; it and the next two are what a position sets
WL_REST     equ 25         ; ticks until the list is read again (0: 256; an ended list's 00h
                           ; stays unread behind it, so it is found again every 256 ticks)
WL_STEPB    equ 26         ; the last step byte: its moving ticks (1-7) in bits 0-2, and 8
                           ; times the repeats of it still to come
WL_STEPS    equ 27         ; ticks that still move the waveform
WL_HOLD     equ 28         ; 1 + the ticks of no change after them: the rest the last sets
WL_DIR      equ 29         ; a step: +32 or -32, the next or the previous waveform
WL_ADDR     equ 31         ; the current waveform, 0 before the first
SM_ON       equ 33         ; a sample plays from its file
CH_LOCK     equ 34         ; channel 4: an SCC effect plays on it
CH_CHIP     equ 35         ; the low byte of the channel's waveform registers (B8xxh)
; The sample loop walks these by HL from SM_JUST.
SM_MASK     equ 36         ; frames move on ticks whose phase byte shares a bit with this
SM_JUST     equ 37         ; its first frame is read this tick whatever the rate bits
SM_POS      equ 38         ; next control word of the sample file
SM_SRC      equ 40         ; the frame the channel plays
SCC_SIZE    equ 42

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
fxs_dirty   equ zr_fxs+6         ; the start's waveform is still to be written
zr_fxp      equ zr_state+47      ; PSG effect (its flag, fxp_on, lies at zr_state)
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

zr_scc0     equ zr_state+61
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
        push bc
        push hl
        call end_scc_effect
        call end_psg_effect
        pop hl
        pop af                      ; A = B, the SCC effects to skip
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
        ld hl,fxs_marker            ; the marker, period and volume 0, they lie in a row
        ld b,fxs_dirty-fxs_marker
        xor a
start_scc_clear:
        ld (hl),a
        inc hl
        djnz start_scc_clear
        inc a
        ld (hl),a                   ; fxs_dirty: 00h FFh ... until the effect sets a waveform
        ld (fxs_on),a
        ; the song's channel 4 goes on in RAM while the effect plays
        ld hl,zr_parked
        ld (zr_scc4+IMG_P),hl
        inc hl
        inc hl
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
        ; the SCC+ registers below the channel enable (waveforms, periods, volumes) are one
        ; block, and the zeroed state, longer than it, ends at HL: one copy down zeroes them
        ld de,SCC_ENABLE
        ld a,1Fh
        ld (de),a
        dec de
        ld c,SCC_ENABLE-SCC_WAVE    ; B is 0 after the fill
        lddr
        ld a,MIXER_OFF
        ld (zr_ay+7),a
        ld (zr_ay_dirty),a
        ; A = the channel's waveform registers (B800h + 32 times its number)
        ld ix,zr_scc0
        ld hl,SCC_PERIOD
        ld de,SCC_VOLUME
        ld bc,SCC_SIZE*256+1
        xor a
reset_scc:
        ld (ix+SM_BIT),c
        ld (ix+CH_VMASK),0Fh
        ld (ix+CH_CHIP),a
        call reset_registers
        add a,20h
        cp 0A0h
        jr nz,reset_scc
        ; IX is at zr_tone0, which follows channel 4
        ld hl,zr_ay
        ld de,zr_ay+8
        ld bc,TONE_SIZE*256+1
reset_tone:
        ld (ix+T_BIT),c
        ld (ix+CH_VMASK),1Fh
        call reset_registers
        bit 3,c
        jr z,reset_tone
        ld hl,zr_env+CH_PER         ; the envelope's form writes its own fields
        ld (zr_env+IMG_P),hl
        ld hl,zr_env+CH_VOL
        ld (zr_env+IMG_V),hl
        pop hl
        ret

; Sets channel IX's register addresses to HL (period) and DE (volume), moves HL and DE on to
; the next channel's, C to the next channel's bit and IX by B, to the next channel. Keeps A, B.
reset_registers:
        ld (ix+IMG_P),l
        ld (ix+IMG_P+1),h
        ld (ix+IMG_V),e
        ld (ix+IMG_V+1),d
        inc hl
        inc hl
        inc de
        sla c
        push de
        ld e,b
        ld d,0
        add ix,de
        pop de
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
        ; B = the tick's phase byte, C the channels with a sample still to come, HL walks the
        ; channels' SM_JUST: a channel costs the shift and the step to the next, a sample its
        ; mask test, and only a frame the call
        ld a,(zr_samples_on)
        or a
        ret z
        ld c,a
        ld a,(zr_phase)
        ld hl,tick_phases
        add a,l
        ld l,a
        adc a,h
        sub l
        ld h,a
        ld b,(hl)
        ld hl,zr_scc0+SM_JUST
        ld de,SCC_SIZE
song_tick_sample:
        srl c                       ; carry: this channel's bit; zero: no channel after it
        jr c,song_tick_sample_on
        ret z
song_tick_sample_next:
        add hl,de
        jr song_tick_sample
song_tick_sample_on:
        dec hl
        ld a,(hl)                   ; SM_MASK
        and b
        inc hl
        or (hl)                     ; SM_JUST: the first frame whatever the phase
        jr z,song_tick_sample_held
        push bc
        push hl
        call sample_step
        pop hl
        pop bc
        ld de,SCC_SIZE
song_tick_sample_held:
        inc c
        dec c
        jr nz,song_tick_sample_next
        ret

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
        push ix
        pop hl
        inc hl
        inc hl
        inc hl                      ; CS_PC+1, where the follower finds the block
        call next_code              ; DE at the list's first code
        ld (ix+CS_PC),e
        ld (ix+CS_PC+1),d
        pop hl
        ld (zr_row),hl
        pop bc
        pop de
        ret

; ---------------------------------------------------------------------------------------
; Code streams

; The readers walk a channel's block by HL from its rest counter, with the stream in DE, and
; reach IX only for the rarer codes that need fields far apart (sample and mixer codes). The
; fields the common codes need lie in the order they are walked: the rest counter, the
; repeat count, the stream pointer, the volume register's address, then the volume.

; The code at DE of the channel whose CS_PC+1 HL points to: references and part ends are
; followed (CS_INPART and CS_RET lie 3 and 5 bytes past HL). Returns its first byte in A,
; DE at it. Keeps HL; changes BC.
next_code:
        ld a,(de)
        bit 0,a
        jr nz,next_code_follow      ; a reference: Z clear
        or a
        ret nz
next_code_follow:                   ; Z set: the end of a part
        push hl
        inc hl
        inc hl
        inc hl                      ; CS_INPART
        jr nz,next_code_reference
        ld (hl),a                   ; back to the pattern list
        inc hl
        inc hl
        ld e,(hl)
        inc hl
        ld d,(hl)                   ; CS_RET
        pop hl
        jr next_code
next_code_reference:
        rrca                        ; bit 0, which is set, comes to bit 7: adding C0h takes
        add a,0C0h                  ; it away and adds the 40h of the distance's origin
        ld b,a
        inc de
        ld a,(de)
        ld c,a
        inc de
        ld a,(hl)                   ; CS_INPART
        or a
        jr nz,next_code_in_part     ; in a part a reference jumps and keeps the return
        inc (hl)
        inc hl
        inc hl
        ld (hl),e
        inc hl
        ld (hl),d                   ; CS_RET: after the reference
next_code_in_part:
        ld hl,(zr_sd)
        ld a,c
        sub l
        ld a,b
        sbc a,h
        jp p,next_code_target
        ld a,b
        xor 80h
        ld b,a
next_code_target:
        ld e,c
        ld d,b
        pop hl
        jr next_code

; The stream DE (after the code) goes back to the channel whose CS_PC+1 HL points to.
save_pc:
        ld (hl),d
        dec hl
        ld (hl),e
        ret

; The same for channel IX's stream in HL, for the codes read by IX.
save_pc_ix:
        ld (ix+CS_PC),l
        ld (ix+CS_PC+1),h
        ret

; A code read by IX: HL at CS_PC+1 of the block, DE at the code. Returns IX = the block,
; B = the code and HL just after it.
codes_ix:
        dec hl
        dec hl
        dec hl
        push hl
        pop ix
        ex de,hl
        ld b,(hl)
        inc hl
        ret

; A prefix code of channel IX ended at HL: the stream is saved, HL takes the block, and the
; caller reads on from its repeat count.
codes_prefix_done:
        call save_pc_ix
        push ix
        pop hl
        ret

; A repeat tick: HL = the channel's repeat count (a tone's marks the AY registers).
tone_codes_repeat:
        ld (zr_ay_dirty),a          ; the repeat count, not 0
codes_repeat:
        dec (hl)
codes_form:                         ; HL at CH_REP: the form goes to apply_form
        ld de,CH_VSTEP-CH_REP
        add hl,de
        ld e,(hl)                   ; CH_VSTEP
        dec hl
        ld b,(hl)
        dec hl
        ld c,(hl)                   ; CH_STEP
        jp apply_form

; ---------------------------------------------------------------------------------------
; SCC and tone codes

; The rest of the channel at HL ran out (the counter is the channel's first field). Bits 0-2
; of the first byte choose the code; rotated out one by one they dispatch in three tests,
; and what is left is the code's operand field: the rest's b >> 3, the volume, the nibble.
scc_codes_due:
        inc (hl)                    ; the next tick reads again unless a rest says more
scc_codes_block:
        inc hl
        ld a,(hl)                   ; CH_REP
        or a
        jr nz,codes_repeat
        inc hl
        ld e,(hl)
        inc hl
        ld d,(hl)                   ; CS_PC
scc_codes_read:
        ld a,(de)
        rrca
        jr c,scc_codes_follow       ; a reference
        rrca
        jr c,scc_codes_wide         ; a delta or a full code
        rrca
        jr c,scc_codes_volume
        dec a                       ; b >> 3, less 1: the rest, 0 the counted rest,
        jr z,codes_counted
        jp p,code_rest_next         ; FFh the end of a part
scc_codes_follow:
        call next_code
        jr scc_codes_read

; The counted rest 08h (or 04h): its count follows the code at DE.
codes_counted:
        inc de
        ld a,(de)
        ; fall through

; A rest of A ticks (0: 256), DE after the code: the rest counter lies 3 bytes before HL.
code_rest_next:
        inc de
code_rest_set:
        ld (hl),d
        dec hl
        ld (hl),e
        dec hl
        dec hl
        ld (hl),a                   ; CH_REST
        ret

scc_codes_volume:
        rrca
        jr c,scc_codes_sample       ; bit 3: a sample code
        and 0Fh
        inc de
        ; fall through

; Sets the volume to A and writes it, DE after the code, HL at CS_PC+1, which is saved.
save_pc_volume:
        ld (hl),d
        dec hl
        ld (hl),e
        inc hl
        inc hl
        ld e,(hl)
        inc hl
        ld d,(hl)                   ; IMG_V
        ld (de),a
        inc hl
        inc hl
        ld (hl),a                   ; CH_VOL
        ret

; A full code at DE with the period's high nibble in A, the volume register's bits in C: the
; period (low byte next) and the volume (after it) go to the channel and its registers, and
; the stream after them is saved. HL at CS_PC+1; returns HL at IMG_P+1.
codes_full:
        ld b,a
        inc de
        ld a,(de)
        inc de
        push af                     ; the period's low byte
        ld a,(de)
        inc de
        and c
        ld (hl),d
        dec hl
        ld (hl),e
        inc hl
        inc hl
        ld e,(hl)
        inc hl
        ld d,(hl)                   ; IMG_V
        ld (de),a
        inc hl
        inc hl
        ld (hl),a                   ; CH_VOL
        inc hl
        inc hl
        inc hl
        pop af
        ld (hl),a
        inc hl
        ld (hl),b                   ; CH_PER
        inc hl
        ld e,(hl)
        inc hl
        ld d,(hl)                   ; IMG_P
        ld (de),a
        inc de
        ld a,b
        ld (de),a
        ret

scc_codes_wide:
        rrca
        jp nc,codes_delta
        ; full code: period high nibble in the code, then period low, volume, and with bit 3
        ; a sample start
        rrca
        ld c,0Fh
        jr c,scc_codes_full_sample
        and c
        jr codes_full
scc_codes_sample:
        call codes_ix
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
        call codes_prefix_done
        jp scc_codes_block

; A full code that starts a sample: the sample byte follows what codes_full saved.
scc_codes_full_sample:
        and c
        call codes_full
        ld bc,CS_PC+1-(IMG_P+1)
        add hl,bc
        ld d,(hl)
        dec hl
        ld e,(hl)
        inc hl                      ; CS_PC+1, the stream in DE
        call codes_ix
        call save_pc_ix
        ld a,b
        ; fall through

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

; The same for a tone channel. Every code but a rest changes an AY register, so the
; registers are marked for writing then; a tick whose PSG streams only rest writes none.
tone_codes_due:
        inc (hl)
tone_codes_block:
        inc hl
        ld a,(hl)                   ; CH_REP
        or a
        jp nz,tone_codes_repeat
        inc hl
        ld e,(hl)
        inc hl
        ld d,(hl)                   ; CS_PC
tone_codes_read:
        ld a,(de)
        rrca
        jr c,tone_codes_follow
        rrca
        jr c,tone_codes_wide
        rrca
        jr c,tone_codes_volume
        dec a
        jp z,codes_counted
        jp p,code_rest_next
tone_codes_follow:
        call next_code
        jr tone_codes_read
tone_codes_volume:
        ld (zr_ay_dirty),a          ; bit 7 is the code's bit 2, set
        and 1Fh
        inc de
        jp save_pc_volume
tone_codes_wide:
        ld (zr_ay_dirty),a          ; bit 7 is the code's bit 1, set
        rrca
        jr nc,tone_codes_delta
        rrca
        jr c,tone_codes_mixer       ; bit 3: the mixer code
        and 0Fh
        ld c,1Fh
        jp codes_full
tone_codes_mixer:
        call codes_ix
        ; bit 4 of the code set: tone off; bit 7 set: noise off
        ld a,(ix+T_BIT)
        ld c,a                      ; the tone bit
        rlca
        rlca
        rlca                        ; the noise bit
        bit 7,b
        jr z,tone_codes_noise
        xor a
tone_codes_noise:
        bit 4,b
        jr nz,tone_codes_no_tone
        or c
tone_codes_no_tone:
        ld (ix+T_MIX),a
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
        call codes_prefix_done
        jr tone_codes_block

; A delta code at DE of the channel whose CS_PC+1 HL points to; A is its byte rotated right
; three times.
tone_codes_delta:
        inc de
        jr delta_code
codes_delta:
        inc de
        ; fall through

; Delta code A (its byte rotated right three times: bit 0 the two-tick flag, bits 1-2 F,
; bits 3-4 V, bit 6 set), DE after its byte, HL at CS_PC+1 of the channel: 02h n repeats the
; last form n ticks; otherwise F changes the period (1 subtract the remembered delta, 2 a
; new delta operand, 3 add the remembered one), V the volume (1 up, 2 by an operand, 3
; down). The form is stored as the steps it adds, the stream after the operands saved, and
; the two-tick flag becomes the repeat count; then the form is applied.
delta_code:
        ld c,a
        cp 40h                      ; 02h rotated
        jr z,delta_code_run
        and 6
        cp 4
        jr nz,delta_code_v
        ld a,(de)                   ; F = 2: the new delta
        inc de
        ld b,a
delta_code_v:
        ld a,c
        and 18h
        jr z,delta_code_vstep       ; V = 0: no volume step
        cp 10h
        ld a,1
        jr c,delta_code_vstep       ; V = 1: up
        ld a,0FFh
        jr nz,delta_code_vstep      ; V = 3: down
        ld a,(de)                   ; V = 2: by the operand
        inc de
delta_code_vstep:
        ld (hl),d
        dec hl
        ld (hl),e                   ; CS_PC
        dec hl
        bit 0,c
        jr z,delta_code_once
        inc (hl)                    ; CH_REP, 0 while codes are read: a two-tick code's 1
delta_code_once:
        ld de,CH_REM-CH_REP
        add hl,de
        ld e,a                      ; the volume step
        bit 1,c
        jr nz,delta_code_kept       ; F = 1 or 3: the remembered delta
        bit 2,c
        jr z,delta_code_none        ; F = 0: no period step
        ld (hl),b                   ; F = 2 remembers its delta and then adds it, as 3
        ld c,b
        ld a,b
        rlca
        jr delta_code_add
delta_code_kept:
        bit 2,c                     ; F = 3 adds the delta, 1 subtracts it
        ld c,(hl)
        ld a,c
        rlca                        ; its sign to the carry
        jr nz,delta_code_add
        sbc a,a
        ld b,a                      ; BC = the delta, sign extended
        xor a
        sub c
        ld c,a
        sbc a,a
        sub b
        ld b,a                      ; its negation, 16 bits: -128 gives +128
        jr delta_code_step
delta_code_none:
        xor a
        ld c,a
delta_code_add:
        sbc a,a
        ld b,a
delta_code_step:
        dec hl
        ld (hl),e                   ; CH_VSTEP
        dec hl
        ld (hl),b
        dec hl
        ld (hl),c                   ; CH_STEP
        jr apply_form
delta_code_run:                     ; 02h n: the form this tick and n - 1 more
        ld a,(de)
        inc de
        dec a
        ld (hl),d
        dec hl
        ld (hl),e                   ; CS_PC
        dec hl
        ld (hl),a                   ; CH_REP
        jp codes_form

; Applies a form to the channel whose CH_STEP HL points to: BC is its period step, E its
; volume step. A step of 0 changes nothing, so it writes nothing either. The period walks
; down from the step through its register's address. (The envelope's block points its
; registers at its own period and volume fields, which nothing else reads, so its delta
; codes run through here too and apply their form to the chip after.)
apply_form:
        ld a,e
        or a
        jr nz,apply_form_volume
apply_form_period:
        ld a,b
        or c
        ret z
        dec hl
        ld d,(hl)
        dec hl
        ld e,(hl)                   ; IMG_P
        dec hl
        dec hl                      ; CH_PER
        ld a,(hl)
        add a,c
        ld (hl),a
        ld (de),a
        inc hl
        inc de
        ld a,(hl)
        adc a,b
        and 0Fh                     ; kept as the chips take it: 12 bits
        ld (hl),a
        ld (de),a
        ret
apply_form_volume:                  ; A = the volume step
        push hl
        push bc
        ld bc,CH_VMASK-CH_STEP
        add hl,bc
        ld d,(hl)
        ld bc,CH_VOL-CH_VMASK
        add hl,bc
        pop bc
        add a,(hl)
        and d
        ld (hl),a                   ; CH_VOL
        dec hl
        dec hl
        ld d,(hl)
        dec hl
        ld e,(hl)                   ; IMG_V
        ld (de),a
        pop hl
        jr apply_form_period



; The envelope's repeat form: the period step is added to the period, registers 11-12 of
; the song's image; a shape step other than 0 writes the shape again. The envelope is one
; block at a fixed address, so its fields are reached by address.
env_form:
        ld hl,(zr_env+CH_STEP)
        ld a,h
        or l
        jr z,env_form_shape
        ld de,(zr_ay+11)
        add hl,de
        ld (zr_ay+11),hl
env_form_shape:
        ld a,(zr_env+CH_VSTEP)
        or a
        ret z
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
        inc hl
        inc hl
        ld e,(hl)
        inc hl
        ld d,(hl)                   ; CS_PC
noise_codes:
        call next_code
        inc de
        ld b,a
        and 3
        jr z,code_rest4
        ld a,b
        and 7
        cp 2
        jr nz,noise_codes           ; a marker is for the game, not the chip
        ld (zr_ay_dirty),a          ; a noise period: A is 2
        ld a,b
        rrca
        rrca
        rrca
        and 1Fh
        ld (zr_ay+6),a
        jp save_pc

; A rest code B of the noise or envelope stream, DE after it: their rests count in steps
; of 4.
code_rest4:
        ld a,b
        cp 4
        jr nz,code_rest4_short
        ld a,(de)                   ; counted: 0 stands for 256
        jp code_rest_next
code_rest4_short:
        rrca
        rrca
        and 3Fh
        dec a
        jp code_rest_set

; The envelope's rest ran out at HL.
song_tick_ecodes:
        inc (hl)                    ; the next tick reads again unless a rest says more
        inc hl
        ld a,(hl)                   ; CH_REP
        or a
        jr z,env_codes_read
        ld (zr_ay_dirty),a          ; the repeat count, not 0
        dec (hl)
        jp env_form
env_codes_read:
        inc hl
        ld e,(hl)
        inc hl
        ld d,(hl)                   ; CS_PC
        call next_code
        inc de
        ld b,a
        and 3
        jr z,code_rest4
        ld (zr_ay_dirty),a          ; not a rest: A is not 0
        ld a,b
        and 7
        cp 6
        jr z,env_codes_full
        ld a,b
        rrca
        rrca
        rrca
        bit 4,a
        jr z,env_codes_delta
        res 3,a                     ; V = 3 takes its shape where the others' V = 2 its step
env_codes_delta:
        push bc
        call delta_code
        pop bc
        bit 7,b
        jp z,env_form
        ld a,(zr_env+CH_VSTEP)      ; the shape operand
        ld (zr_ay+13),a
        ld a,b
        ld (zr_env+CH_VSTEP),a      ; not 0: the form writes the shape again
        jp env_form
        ; full code: bit 4 a shape in bits 5-7, bit 3 a period of two bytes
env_codes_full:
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
        ld a,(de)
        inc de
        ld (zr_ay+11),a
        ld a,(de)
        inc de
        ld (zr_ay+12),a
        jp save_pc

; ---------------------------------------------------------------------------------------
; Waveforms

; One tick of a wave list when no rest covers it; HL = the list's rest (WL_REST). Steps move
; the waveform, rests hold it, set codes load it (and the base that D0h codes return to).
; Every path walks the list's fields by HL, as they lie around the rest: a moving tick, the
; commonest, goes from the rest through the step count, direction and waveform to the chip's
; registers and copies the next waveform there.
wl_tick_due:
        inc (hl)                    ; the next tick reads again unless a hold follows
        ld e,l
        ld d,h                      ; DE = WL_REST, for the last moving tick
        inc hl
        inc hl                      ; WL_STEPS
wl_tick_steps:
        dec (hl)
        jp m,wl_tick_code           ; none left (now FFh): the next code
        inc hl                      ; WL_HOLD
        jr nz,wl_tick_move
        ld a,(hl)                   ; the last moving tick: the rest of its hold follows
        ld (de),a
        inc de
        ld a,(de)                   ; WL_STEPB
        sub 8
        jr c,wl_tick_move
        ld (de),a                   ; a repeat left: its moving ticks follow the hold
        and 7
        dec hl
        ld (hl),a                   ; WL_STEPS
        inc hl
wl_tick_move:
        inc hl
        ld e,(hl)
        inc hl
        ld d,(hl)                   ; WL_DIR
        inc hl
        ld a,(hl)
        add a,e
        ld (hl),a
        ld e,a
        inc hl
        ld a,(hl)
        adc a,d
        ld (hl),a                   ; WL_ADDR, moved
        ld d,a
        ; fall through

; The list's new waveform DE, HL at WL_ADDR+1: to the chip unless a sample or an effect
; plays there (then it changes only here, and the chip gets it when they end). While neither
; has the channel its registers hold the list's waveform, so a new one is copied without
; comparing it with what the chip holds.
wl_tick_show:
        inc hl
        ld a,(hl)                   ; SM_ON
        inc hl
        or (hl)                     ; CH_LOCK
        ret nz
        inc hl
        ld l,(hl)                   ; CH_CHIP
        ld h,SCC_WAVE/256
        ex de,hl
        ; fall through

copy_wave:                          ; HL to DE, 32 LDIs, unrolled: BC only counts down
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

; No moving tick was left (WL_STEPS at HL is FFh): the step byte again while repeats remain.
; The list's next code; HL = WL_STEPS, which is FFh, and no repeat is left. The code's
; fields are walked by HL too: the base and the list lie just before the rest.
wl_tick_code:
        inc (hl)                    ; 0 again
        ld bc,WL_PC-WL_STEPS
        add hl,bc
        ld e,(hl)
        inc hl
        ld d,(hl)                   ; WL_PC
        ld a,(de)
        cp 0C0h
        jr nc,wl_tick_set_code
        or a
        jr z,wl_tick_ended          ; the list stays at its 00h
        inc de
        ld (hl),d
        dec hl
        ld (hl),e                   ; HL = WL_PC
        jp p,wl_tick_step_code      ; the flags are still those of the code
        cp 0A0h
        jr c,wl_tick_rest_code
        ; A0h-BFh: the last step byte again, bits 0-4 more times; its moving ticks from this
        ; one, each repeat's from the last moving tick of the one before
        rlca
        rlca
        rlca
        and 0F8h
        ld c,a
        inc hl
        inc hl
        ld e,l
        ld d,h                      ; WL_REST
        inc hl
        ld a,(hl)                   ; WL_STEPB: no repeat is left when a code is read
        ld b,a
        or c
        ld (hl),a
        inc hl
        ld (hl),b                   ; WL_STEPS
        jp wl_tick_steps
wl_tick_rest_code:
        and 1Fh
        inc a
        inc hl
wl_tick_ended:
        inc hl
        ld (hl),a                   ; WL_REST; 00h: 0, read again in 256 ticks, after the position
        ret
wl_tick_step_code:
        ; bits 3-5 ticks that move the waveform, bits 0-2 ticks that hold it after, bit 6 back
        ld c,a
        inc hl
        inc hl
        ld e,l
        ld d,h                      ; WL_REST
        inc hl
        rrca
        rrca
        rrca
        and 7
        ld (hl),a                   ; WL_STEPB
        inc hl
        ld (hl),a                   ; WL_STEPS
        push hl
        inc hl
        ld a,c
        and 7
        inc a
        ld (hl),a                   ; WL_HOLD
        inc hl
        bit 6,c
        ld bc,32
        jr z,wl_tick_step_dir
        ld bc,-32
wl_tick_step_dir:
        ld (hl),c
        inc hl
        ld (hl),b                   ; WL_DIR
        pop hl
        jp wl_tick_steps
wl_tick_set_code:
        ; DE = the code, HL = WL_PC+1
        inc de
        ld b,a
        and 0F0h
        cp 0D0h
        jr z,wl_tick_return
        ld a,(de)                   ; set: bits 0-7 of the number; bit 5 of the code is bit 8
        inc de
        ld (hl),d
        dec hl
        ld (hl),e
        dec hl                      ; WL_BASE+1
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
        push hl
        ld hl,(zr_wd)
        add hl,de
        ex de,hl
        pop hl
        ld (hl),d
        dec hl
        ld (hl),e                   ; WL_BASE
        jr wl_tick_set
wl_tick_return:
        ld (hl),d
        dec hl
        ld (hl),e
        dec hl
        ld d,(hl)
        dec hl
        ld e,(hl)                   ; WL_BASE
wl_tick_set:
        ; HL = WL_BASE, DE = the waveform, B = the code: it holds for its low nibble after
        ld a,b
        and 0Fh
        inc a
        ld bc,WL_REST-WL_BASE
        add hl,bc
        ld (hl),a
        ld bc,WL_ADDR-WL_REST
        add hl,bc
        ; the channel's waveform unless it is this one already: then the chip has it too, or
        ; a sample or an effect has the chip
        ld a,(hl)
        cp e
        jr nz,wl_tick_new
        inc hl
        ld a,(hl)
        cp d
        ret z
        jr wl_tick_new_high
wl_tick_new:
        ld (hl),e
        inc hl
wl_tick_new_high:
        ld (hl),d
        jp wl_tick_show

; The waveform channel IX plays now, copied to its registers: a playing sample's frame, else
; the list's waveform, else zeros; nothing while an effect has the channel. For the ends of
; samples and effects, after which the chip holds another waveform.
update_wave:
        ld a,(ix+CH_LOCK)
        or a
        ret nz
        ld l,(ix+WL_ADDR)
        ld h,(ix+WL_ADDR+1)
        ld a,(ix+SM_ON)
        or a
        jr z,update_wave_hl
        ld l,(ix+SM_SRC)
        ld h,(ix+SM_SRC+1)
update_wave_hl:
        ld e,(ix+CH_CHIP)
        ld d,SCC_WAVE/256
        ld a,h
        or l
        jp nz,copy_wave
        ld c,e                      ; no waveform set yet: the zeros the chip starts with
        ld b,d
        ; fall through

; Writes 32 zeros to the waveform registers at BC, two a round.
zero_wave:
        ld l,c
        ld h,b
        ld b,16
        xor a
zero_wave_byte:
        ld (hl),a
        inc l                       ; the channels' registers lie in one page
        ld (hl),a
        inc l
        djnz zero_wave_byte
        ret

; A playing sample's new frame, HL = its channel's SM_JUST: the loop in song_tick calls it
; on the sample's first tick and on ticks whose phase byte shares a bit with its speed mask.
; A control word with bits 14-15 set ends it; bit 15 alone loops to the offset in the next
; word, counted from the control word. Its fields are walked by HL; IX only for the end.
sample_step:
        ld (hl),0                   ; SM_JUST
        inc hl
        ld e,(hl)
        inc hl
        ld d,(hl)                   ; SM_POS: the control word
        inc de
        ld a,(de)
        inc de
        add a,a
        jr nc,sample_step_frame
        jp m,sample_step_end
        ex de,hl
        ld c,(hl)
        inc hl
        ld b,(hl)
        dec hl
        add hl,bc                   ; the loop's frame, after its rate word
        ex de,hl
sample_step_frame:
        ; DE = the frame's 32 bytes, HL = SM_POS+1: the next control word follows them
        ld a,e
        add a,32
        ld c,a
        ld a,d
        adc a,0
        ld (hl),a
        dec hl
        ld (hl),c
        inc hl
        inc hl
        ld (hl),e
        inc hl
        ld (hl),d                   ; SM_SRC
        ld bc,CH_LOCK-SM_SRC-1
        add hl,bc
        ld a,(hl)
        or a
        ret nz                      ; the effect's waveform is heard; this one when it ends
        inc hl
        ld l,(hl)                   ; CH_CHIP
        ld h,SCC_WAVE/256
        ex de,hl
        jp copy_wave
sample_step_end:
        ld de,-(SM_POS+1)
        add hl,de
        push hl
        pop ix
        jp sample_off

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
        ld de,SCC_WAVE+4*32         ; copied from the effect at once: HL moves on past it
        call copy_wave
        xor a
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
        xor a                       ; the first tick set no waveform: the start's
        ld (fxs_dirty),a
        ld hl,SCC_WAVE+4*32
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
        ld hl,fxs_on
        ld a,(hl)
        or a
        ret z
        ld (hl),0
        ld ix,zr_scc4
        ld hl,SCC_PERIOD+8
        ld (zr_scc4+IMG_P),hl
        ld hl,SCC_VOLUME+4
        ld (zr_scc4+IMG_V),hl
        ld hl,(zr_scc4+CH_PER)      ; both kept as the chip takes them
        ld (SCC_PERIOD+8),hl
        ld a,(zr_scc4+CH_VOL)
        ld (SCC_VOLUME+4),a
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
        ; a byte for each of bits 0 (volume), 1 (tone period), 5 (envelope period) and 7
        ; (shape), and one for each pair of bits 1-2 (the tone's high byte), 3-4 (noise) and
        ; 5-6 (the envelope's high byte) both set, moved into bits 2, 4 and 6 by the shift
        ld c,a
        add a,a
        and c
        and 54h
        ld e,a
        ld a,c
        and 0A3h
        or e
skip_psg_count:
        add a,a
        jr nc,skip_psg_next
        inc hl
skip_psg_next:
        jr nz,skip_psg_count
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
