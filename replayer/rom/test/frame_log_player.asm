; A stand-in for the replay routine, for proving the cartridge and the emulator recording on
; their own: it takes the same entry points, but its "song" is a log of register writes,
; frame by frame, that it plays back verbatim. One frame of the log is a run of entries
;   00h-AFh value   write value to the SCC+ register at B800h + the entry
;   C0h-CDh value   write value to AY register (entry - C0h)
; ended by FEh; FFh ends the log and is followed by the address of the frame to go on with
; (0: stay silent at the end).

AY_LATCH equ 0A0h
AY_WRITE equ 0A1h
SCC_REGS equ 0B800h
log_ptr  equ 0C080h     ; word

        org 4400h
        jp zbl_init
        jp zbl_tick
        jp zbl_stop
        jp zbl_sfx_init
        jp zbl_start_effect

zbl_init:
        ld (log_ptr), hl
        ret

zbl_tick:
        ld hl, (log_ptr)
.entry:
        ld a, (hl)
        inc hl
        cp 0FEh
        jr z, .frame_end
        cp 0FFh
        jr z, .log_end
        cp 0C0h
        jr nc, .ay
        ld e, a
        ld d, SCC_REGS >> 8
        ld a, (hl)
        inc hl
        ld (de), a
        jr .entry
.ay:
        and 0Fh
        out (AY_LATCH), a
        ld a, (hl)
        inc hl
        out (AY_WRITE), a
        jr .entry
.frame_end:
        ld (log_ptr), hl
        ret
.log_end:
        ld e, (hl)
        inc hl
        ld d, (hl)
        ld a, d
        or e
        jr z, .stay
        ex de, hl
        jr .entry
.stay:
        dec hl
        dec hl
        ld (log_ptr), hl
        ret

zbl_stop:
zbl_sfx_init:
zbl_start_effect:
        ret
