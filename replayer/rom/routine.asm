; The replay routine as the cartridge holds it: in page 1 of the ROM right behind the loader
; (which ends below 4300h), its RAM block in page 3 behind the loader's variables and its copy
; buffer (C000h-C4FFh).

ZBL_RAM equ 0C500h

        org 4300h
zbl_routine_origin:
        include "../zblplay.asm"
