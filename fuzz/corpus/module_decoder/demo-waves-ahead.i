; Zembrel replay format 
; song title: convzbl demo: first light       

  ifndef cad  
  macro cad 1 
  exitmacro low ( high ( @1-4000h)*2+1),low @1
  endm
  endif

  module song



;------------------------------------------------------------------------------------------------------------------------
; sample info
; 
;  #  used type        data
; --------------------------
; 00  yes  default     rom *
; 01  yes  default     rom *
; 02  no   ----------  ---  
; 03  no   ----------  ---  
; 04  no   ----------  ---  
; 05  no   ----------  ---  
; 06  no   ----------  ---  
; 07  no   ----------  ---  
; 08  no   ----------  ---  
; 09  no   ----------  ---  
; 0A  no   ----------  ---  
; 0B  no   ----------  ---  
; 0C  no   ----------  ---  
; 0D  no   ----------  ---  
; 0E  no   ----------  ---  
; 0F  no   ----------  ---  



  output seed.wd

  phase 08000h

;------------------------------------------------------------------------------------------------------------------------
sccwaves

w0000 \  byte 070h,070h,070h,070h,070h,070h,070h,070h,070h,070h,070h,070h,070h,070h,070h,070h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h
w0001 \  byte 043h,04Fh,059h,062h,06Ah,06Fh,073h,074h,073h,06Fh,06Ah,062h,059h,04Fh,043h,038h,0BCh,0B1h,0A6h,09Dh,096h,090h,08Dh,08Ch,08Dh,090h,096h,09Dh,0A6h,0B1h,0BCh,0C8h
w0002 \  byte 04Fh,059h,062h,06Ah,06Fh,073h,074h,073h,06Fh,06Ah,062h,059h,04Fh,043h,038h,02Ch,0B1h,0A6h,09Dh,096h,090h,08Dh,08Ch,08Dh,090h,096h,09Dh,0A6h,0B1h,0BCh,0C8h,0D3h
w0003 \  byte 059h,062h,06Ah,06Fh,073h,074h,073h,06Fh,06Ah,062h,059h,04Fh,043h,038h,02Ch,021h,0A6h,09Dh,096h,090h,08Dh,08Ch,08Dh,090h,096h,09Dh,0A6h,0B1h,0BCh,0C8h,0D3h,0DFh
w0004 \  byte 062h,06Ah,06Fh,073h,074h,073h,06Fh,06Ah,062h,059h,04Fh,043h,038h,02Ch,021h,016h,09Dh,096h,090h,08Dh,08Ch,08Dh,090h,096h,09Dh,0A6h,0B1h,0BCh,0C8h,0D3h,0DFh,0E9h
w0005 \  byte 06Ah,06Fh,073h,074h,073h,06Fh,06Ah,062h,059h,04Fh,043h,038h,02Ch,021h,016h,00Dh,096h,090h,08Dh,08Ch,08Dh,090h,096h,09Dh,0A6h,0B1h,0BCh,0C8h,0D3h,0DFh,0E9h,0F2h
w0006 \  byte 06Fh,073h,074h,073h,06Fh,06Ah,062h,059h,04Fh,043h,038h,02Ch,021h,016h,00Dh,006h,090h,08Dh,08Ch,08Dh,090h,096h,09Dh,0A6h,0B1h,0BCh,0C8h,0D3h,0DFh,0E9h,0F2h,0FAh
w0007 \  byte 073h,074h,073h,06Fh,06Ah,062h,059h,04Fh,043h,038h,02Ch,021h,016h,00Dh,006h,000h,08Dh,08Ch,08Dh,090h,096h,09Dh,0A6h,0B1h,0BCh,0C8h,0D3h,0DFh,0E9h,0F2h,0FAh,0FFh
w0008 \  byte 074h,073h,06Fh,06Ah,062h,059h,04Fh,043h,038h,02Ch,021h,016h,00Dh,006h,000h,0FDh,08Ch,08Dh,090h,096h,09Dh,0A6h,0B1h,0BCh,0C8h,0D3h,0DFh,0E9h,0F2h,0FAh,0FFh,003h
w0009 \  byte 073h,06Fh,06Ah,062h,059h,04Fh,043h,038h,02Ch,021h,016h,00Dh,006h,000h,0FDh,0FCh,08Dh,090h,096h,09Dh,0A6h,0B1h,0BCh,0C8h,0D3h,0DFh,0E9h,0F2h,0FAh,0FFh,003h,004h
w000A \  byte 06Fh,06Ah,062h,059h,04Fh,043h,038h,02Ch,021h,016h,00Dh,006h,000h,0FDh,0FCh,0FDh,090h,096h,09Dh,0A6h,0B1h,0BCh,0C8h,0D3h,0DFh,0E9h,0F2h,0FAh,0FFh,003h,004h,003h
w000B \  byte 06Ah,062h,059h,04Fh,043h,038h,02Ch,021h,016h,00Dh,006h,000h,0FDh,0FCh,0FDh,000h,096h,09Dh,0A6h,0B1h,0BCh,0C8h,0D3h,0DFh,0E9h,0F2h,0FAh,0FFh,003h,004h,003h,0FFh
w000C \  byte 062h,059h,04Fh,043h,038h,02Ch,021h,016h,00Dh,006h,000h,0FDh,0FCh,0FDh,000h,006h,09Dh,0A6h,0B1h,0BCh,0C8h,0D3h,0DFh,0E9h,0F2h,0FAh,0FFh,003h,004h,003h,0FFh,0FAh
w000D \  byte 059h,04Fh,043h,038h,02Ch,021h,016h,00Dh,006h,000h,0FDh,0FCh,0FDh,000h,006h,00Dh,0A6h,0B1h,0BCh,0C8h,0D3h,0DFh,0E9h,0F2h,0FAh,0FFh,003h,004h,003h,0FFh,0FAh,0F2h
w000E \  byte 04Fh,043h,038h,02Ch,021h,016h,00Dh,006h,000h,0FDh,0FCh,0FDh,000h,006h,00Dh,016h,0B1h,0BCh,0C8h,0D3h,0DFh,0E9h,0F2h,0FAh,0FFh,003h,004h,003h,0FFh,0FAh,0F2h,0E9h
w000F \  byte 043h,038h,02Ch,021h,016h,00Dh,006h,000h,0FDh,0FCh,0FDh,000h,006h,00Dh,016h,021h,0BCh,0C8h,0D3h,0DFh,0E9h,0F2h,0FAh,0FFh,003h,004h,003h,0FFh,0FAh,0F2h,0E9h,0DFh
w0010 \  byte 038h,02Ch,021h,016h,00Dh,006h,000h,0FDh,0FCh,0FDh,000h,006h,00Dh,016h,021h,02Ch,0C8h,0D3h,0DFh,0E9h,0F2h,0FAh,0FFh,003h,004h,003h,0FFh,0FAh,0F2h,0E9h,0DFh,0D3h
w0011 \  byte 02Ch,021h,016h,00Dh,006h,000h,0FDh,0FCh,0FDh,000h,006h,00Dh,016h,021h,02Ch,038h,0D3h,0DFh,0E9h,0F2h,0FAh,0FFh,003h,004h,003h,0FFh,0FAh,0F2h,0E9h,0DFh,0D3h,0C8h
w0012 \  byte 021h,016h,00Dh,006h,000h,0FDh,0FCh,0FDh,000h,006h,00Dh,016h,021h,02Ch,038h,043h,0DFh,0E9h,0F2h,0FAh,0FFh,003h,004h,003h,0FFh,0FAh,0F2h,0E9h,0DFh,0D3h,0C8h,0BCh
w0013 \  byte 016h,00Dh,006h,000h,0FDh,0FCh,0FDh,000h,006h,00Dh,016h,021h,02Ch,038h,043h,04Fh,0E9h,0F2h,0FAh,0FFh,003h,004h,003h,0FFh,0FAh,0F2h,0E9h,0DFh,0D3h,0C8h,0BCh,0B1h
w0014 \  byte 00Dh,006h,000h,0FDh,0FCh,0FDh,000h,006h,00Dh,016h,021h,02Ch,038h,043h,04Fh,059h,0F2h,0FAh,0FFh,003h,004h,003h,0FFh,0FAh,0F2h,0E9h,0DFh,0D3h,0C8h,0BCh,0B1h,0A6h
w0015 \  byte 006h,000h,0FDh,0FCh,0FDh,000h,006h,00Dh,016h,021h,02Ch,038h,043h,04Fh,059h,062h,0FAh,0FFh,003h,004h,003h,0FFh,0FAh,0F2h,0E9h,0DFh,0D3h,0C8h,0BCh,0B1h,0A6h,09Dh
w0016 \  byte 000h,0FDh,0FCh,0FDh,000h,006h,00Dh,016h,021h,02Ch,038h,043h,04Fh,059h,062h,06Ah,0FFh,003h,004h,003h,0FFh,0FAh,0F2h,0E9h,0DFh,0D3h,0C8h,0BCh,0B1h,0A6h,09Dh,096h
w0017 \  byte 0FDh,0FCh,0FDh,000h,006h,00Dh,016h,021h,02Ch,038h,043h,04Fh,059h,062h,06Ah,06Fh,003h,004h,003h,0FFh,0FAh,0F2h,0E9h,0DFh,0D3h,0C8h,0BCh,0B1h,0A6h,09Dh,096h,090h
w0018 \  byte 0FCh,0FDh,000h,006h,00Dh,016h,021h,02Ch,038h,043h,04Fh,059h,062h,06Ah,06Fh,073h,004h,003h,0FFh,0FAh,0F2h,0E9h,0DFh,0D3h,0C8h,0BCh,0B1h,0A6h,09Dh,096h,090h,08Dh
w0019 \  byte 0FDh,000h,006h,00Dh,016h,021h,02Ch,038h,043h,04Fh,059h,062h,06Ah,06Fh,073h,074h,003h,0FFh,0FAh,0F2h,0E9h,0DFh,0D3h,0C8h,0BCh,0B1h,0A6h,09Dh,096h,090h,08Dh,08Ch
w001A \  byte 000h,006h,00Dh,016h,021h,02Ch,038h,043h,04Fh,059h,062h,06Ah,06Fh,073h,074h,073h,0FFh,0FAh,0F2h,0E9h,0DFh,0D3h,0C8h,0BCh,0B1h,0A6h,09Dh,096h,090h,08Dh,08Ch,08Dh
w001B \  byte 006h,00Dh,016h,021h,02Ch,038h,043h,04Fh,059h,062h,06Ah,06Fh,073h,074h,073h,06Fh,0FAh,0F2h,0E9h,0DFh,0D3h,0C8h,0BCh,0B1h,0A6h,09Dh,096h,090h,08Dh,08Ch,08Dh,090h
w001C \  byte 00Dh,016h,021h,02Ch,038h,043h,04Fh,059h,062h,06Ah,06Fh,073h,074h,073h,06Fh,06Ah,0F2h,0E9h,0DFh,0D3h,0C8h,0BCh,0B1h,0A6h,09Dh,096h,090h,08Dh,08Ch,08Dh,090h,096h
w001D \  byte 016h,021h,02Ch,038h,043h,04Fh,059h,062h,06Ah,06Fh,073h,074h,073h,06Fh,06Ah,062h,0E9h,0DFh,0D3h,0C8h,0BCh,0B1h,0A6h,09Dh,096h,090h,08Dh,08Ch,08Dh,090h,096h,09Dh
w001E \  byte 021h,02Ch,038h,043h,04Fh,059h,062h,06Ah,06Fh,073h,074h,073h,06Fh,06Ah,062h,059h,0DFh,0D3h,0C8h,0BCh,0B1h,0A6h,09Dh,096h,090h,08Dh,08Ch,08Dh,090h,096h,09Dh,0A6h
w001F \  byte 02Ch,038h,043h,04Fh,059h,062h,06Ah,06Fh,073h,074h,073h,06Fh,06Ah,062h,059h,04Fh,0D3h,0C8h,0BCh,0B1h,0A6h,09Dh,096h,090h,08Dh,08Ch,08Dh,090h,096h,09Dh,0A6h,0B1h
w0020 \  byte 038h,043h,04Fh,059h,062h,06Ah,06Fh,073h,074h,073h,06Fh,06Ah,062h,059h,04Fh,043h,0C8h,0BCh,0B1h,0A6h,09Dh,096h,090h,08Dh,08Ch,08Dh,090h,096h,09Dh,0A6h,0B1h,0BCh
w0021 \  byte 088h,097h,0A6h,0B5h,0C4h,0D3h,0E2h,0F1h,000h,00Fh,01Eh,02Dh,03Ch,04Bh,05Ah,069h,078h,069h,05Ah,04Bh,03Ch,02Dh,01Eh,00Fh,000h,0F1h,0E2h,0D3h,0C4h,0B5h,0A6h,097h
w0022 \  byte 084h,08Bh,09Bh,0A2h,0B2h,0B9h,0C9h,0D0h,000h,02Fh,036h,046h,04Dh,05Dh,064h,074h,07Bh,074h,064h,05Dh,04Dh,046h,036h,02Fh,000h,0D0h,0C9h,0B9h,0B2h,0A2h,09Bh,08Bh
w0023 \  byte 08Fh,0A6h,0B9h,0D0h,0E2h,0F1h,000h,00Fh,01Eh,029h,038h,043h,04Fh,05Ah,061h,06Dh,070h,065h,05Eh,052h,048h,03Ch,02Dh,022h,013h,003h,0F5h,0E6h,0D3h,0BCh,0AAh,094h
w0024 \  byte 000h,017h,02Eh,043h,055h,064h,06Fh,076h,078h,076h,06Fh,064h,055h,043h,02Eh,017h,000h,0E9h,0D2h,0BDh,0ABh,09Ch,091h,08Ah,088h,08Ah,091h,09Ch,0ABh,0BDh,0D2h,0E9h
w0025 \  byte 070h,070h,070h,070h,070h,070h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h,090h
w0026 \  byte 086h,092h,0A1h,0AEh,0BDh,0C9h,0D8h,0E5h,0F4h,0FFh,00Eh,01Bh,02Ah,036h,045h,052h,061h,055h,04Bh,03Fh,036h,02Ah,020h,014h,00Ch,000h,0F6h,0EAh,0E1h,0D5h,0CBh,0BFh
sccwavesend

  dephase


  output seed.sd

  phase sccwavesend

;------------------------------------------------------------------------------------------------------------------------
position 

  word 00040h,cl0000,wl0000,cl0004,wl0004,cl0008,wl0008,cl000C,wl000C,cl0010,wl000D,al0000,al0004,al0008,nl0000,ml0000
.loop
  word 00040h,cl0001,wl0001,cl0005,wl0005,cl0009,wl0009,cl000D,wl000D,cl0011,wl000D,al0001,al0005,al0009,nl0001,ml0001
  word 00040h,cl0002,wl0002,cl0004,wl0006,cl0008,wl000A,cl000C,wl000C,cl0010,wl000D,al0002,al0004,al000A,nl0002,ml0002
  word 00038h,cl0003,wl0003,cl0007,wl0007,cl000B,wl000B,cl000F,wl000D,cl0013,wl000D,al0003,al0007,al000B,nl0003,ml0003
  word 00000h,.loop


;------------------------------------------------------------------------------------------------------------------------
sccpatlist

cl0000
  byte cad(cp0000),cad(cp0001),cad(cp0002),cad(cp0003)
cl0001
  byte 006h,0FFh,00Eh,0D4h,0EAh,0FEh,010h,01Ah,010h,03Ah,010h
  byte 01Ah,010h,03Ah,010h,01Ah,010h,03Ah,010h
  byte 012h,cad(cp0005),cad(cp0006),016h,07Eh,00Eh,0D4h,0EAh,0FEh,010h,01Ah
  byte 010h
cl0002
  byte cad(cp0008),cad(cp0009),cad(cp000A),cad(cp0003)
cl0003
  byte 016h,01Eh,00Fh,0E4h,0EAh,0FEh,010h,01Ah,010h,03Ah,010h
  byte 01Ah,010h,03Ah,010h,01Ah,010h,03Ah,010h
  byte 01Ah,010h,03Ah,010h,01Ah,010h,016h,01Eh,000h,0C0h
cl0004
  byte cad(cp000E),cad(cp000F),cad(cp0010)
cl0005
  byte 056h,000h,00Ch,0B4h,0A4h,0F0h,046h,074h,00Ch,0B4h,0A4h,0F0h
cl0007
  byte 046h,074h,00Ch,0B4h,0A4h,008h,035h
cl0008
  byte cad(cp0017),cad(cp0018)
cl0009
  byte 026h,080h,009h,016h,0FBh,008h,022h,0B0h,026h,080h,007h,016h,0FBh,007h,032h,026h,080h,007h,016h,0FBh,007h
  byte 032h,026h,080h,007h,016h,0FBh,007h,032h,026h,080h,007h,016h,0FBh,007h,032h,026h,080h,007h
  byte 016h,0FBh,007h,032h,026h,080h,007h,016h,0FBh,007h,032h,026h,080h,007h,016h,0FBh,007h,032h
  byte 026h,080h,007h,016h,0FBh,007h,032h,026h,080h,007h,016h,0FBh,007h,032h,026h,080h,007h,016h,0FBh,007h
  byte 026h,03Ah,009h,0E2h,08Ah,022h,0B8h,026h,03Ah,007h,022h,08Ah,022h,0B8h,026h,03Ah,007h,022h,08Ah
  byte 022h,0B8h,026h,03Ah,007h,022h,08Ah,022h,0B8h,026h,03Ah,007h,022h,08Ah,022h,0B8h,026h,03Ah,007h
  byte 022h,08Ah,022h,0B8h,026h,03Ah,007h,022h,08Ah,022h,0B8h,026h,03Ah,007h,022h,08Ah,022h,0B8h
  byte 026h,03Ah,007h,022h,08Ah,022h,0B8h,026h,03Ah,007h,022h,08Ah,022h,0B8h,026h,03Ah,007h,022h,08Ah
cl000B
  byte 022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h
  byte 022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh
  byte 016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h
  byte 022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h
  byte 022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh
  byte 016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h
  byte 022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h
cl000C
  byte 048h,cad(cp001F)
cl000D
  byte 008h,040h
cl000F
  byte 008h,038h
cl0010
  byte cad(cp0024),cad(cp0024)
cl0011
  byte 01Eh,0ABh,00Ch,089h,0B4h,0A4h,008h,02Dh,00Ch,016h,0ABh,000h,080h
cl0013
  byte 088h,01Eh,0ABh,00Fh,080h,0E4h,0D4h,0C4h,048h,004h,0E0h


;------------------------------------------------------------------------------------------------------------------------
sccparts

cp0000
  byte 016h,0ABh,00Fh
.j0003
  byte 0E4h,0D4h,0C4h,068h
  byte 000h
cp0001
  byte 016h,052h,00Fh
  byte cad(cp0000.j0003)
cp0002
  byte 016h,01Ch,00Fh
  byte cad(cp0000.j0003)
cp0003
  byte 016h,01Fh,00Ch,022h,003h,002h,00Eh
  byte 000h
cp0005
  byte 016h,01Eh,00Eh
.j0003
  byte 0D4h
.j0004
  byte 0EAh,0FEh,010h,01Ah,010h,03Ah,010h,01Ah,010h
  byte 03Ah
  byte 000h
cp0006
  byte 016h,054h,00Eh
  byte cad(cp0005.j0003)
cp0008
  byte 016h,0ADh,00Fh
.j0003
  byte 0E4h
  byte cad(cp0005.j0004)
cp0009
  byte 016h,054h,00Fh
  byte cad(cp0008.j0003)
cp000A
  byte 016h,01Eh,00Fh
  byte cad(cp0008.j0003)
cp000E
  byte 066h,0ADh,00Ch,0B4h,0A4h,0F0h
  byte 000h
cp000F
  byte 056h,000h,00Ch,0B4h,0A4h,0C0h
  byte 000h
cp0010
  byte 046h,074h,00Ch,0B4h,0A4h,020h
  byte 000h
cp0017
  byte 036h,056h,00Ah,026h,0A6h,009h,022h,094h,036h,056h,008h,026h,0A6h,008h,032h,036h,056h,008h,026h,0A6h,008h
  byte 032h,036h,056h,008h,026h,0A6h,008h,032h,036h,056h,008h,026h,0A6h,008h,032h,036h,056h,008h
  byte 026h,0A6h,008h,032h,036h,056h,008h,026h,0A6h,008h,032h,036h,056h,008h,026h,0A6h,008h,032h
  byte 036h,056h,008h,026h,0A6h,008h,032h,036h,056h,008h,026h,0A6h,008h,032h,036h,056h,008h,026h,0A6h,008h
  byte 000h
cp0018
  byte 016h,0FBh,00Ah,0E2h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h
  byte 022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h
  byte 022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh
  byte 016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h,022h,0BFh,016h,0FBh,008h,022h,098h
  byte 000h
cp001F
  byte 026h,03Ah,00Eh,0D4h,0C4h,0B4h,0A4h,094h,084h,074h
  byte 064h,054h,044h,034h,024h,014h,004h,008h,029h
  byte 000h
cp0024
  byte 01Eh,0ABh,00Fh,080h,0E4h,0D4h,0C4h,048h,004h,0A0h
  byte 000h


;------------------------------------------------------------------------------------------------------------------------
sccwavlist

wl0000
  byte 0C0h,000h,038h,038h,008h,0D0h,0C0h,010h,038h,038h,0C0h,000h,0C0h,01Fh,008h,0C0h
  byte 001h,038h,0A2h
wl0001
  byte 0C0h,021h,010h,048h,008h,048h,008h,048h,008h,048h,008h,048h,008h,048h,008h,048h
  byte 008h,048h,008h,048h,008h,048h,008h,050h,010h,048h,008h,048h,008h,048h,008h,048h
  byte 008h,048h,008h,048h,008h,050h,010h,048h,008h,048h,008h,048h,008h,048h,008h,048h
  byte 008h,048h,008h,050h,010h,048h,008h,048h,008h,048h
wl0002
  byte 0C0h,000h,0C0h,01Eh,010h,0C0h,001h,038h,020h,0C0h,000h,0C0h,00Dh,038h,038h,0C0h
  byte 000h,0C0h,01Ch,020h,0C0h,001h,038h,0A1h,020h
wl0003
  byte 0C0h,000h,0C0h,01Bh,028h,0C0h,001h,038h,0A1h,01Fh,000h
wl0004
  byte 0C0h,021h,010h,048h,008h,048h,008h,048h,008h,048h,008h,048h,008h,048h,008h,048h
  byte 008h,048h,008h,048h,008h,048h,008h,048h,008h,048h,008h,048h,008h,048h,008h,050h
  byte 010h,048h,008h,048h,008h,048h,008h,048h,008h,048h,008h,048h,008h,048h,008h,048h
  byte 008h,048h,008h,048h,008h,048h,008h,050h,010h,048h,008h,048h
wl0005
  byte 0C1h,000h,0C0h,024h,008h,049h,008h,048h,009h,048h,008h,049h,008h,048h,009h,048h
  byte 008h,049h,008h,048h,009h,048h,008h,049h,008h,048h,0C1h,000h,0C0h,024h,008h,049h
  byte 008h,048h,009h,048h,008h,049h,008h,048h,009h,048h,008h,049h,008h,048h,009h,048h
  byte 008h,049h,008h,048h
wl0006
  byte 0C1h,021h,010h,049h,008h,048h,009h,048h,008h,049h,008h,048h,009h,048h,008h,049h
  byte 008h,048h,009h,048h,008h,049h,008h,051h,010h,049h,008h,048h,009h,048h,008h,049h
  byte 008h,048h,009h,048h,008h,049h,008h,048h,009h,0D0h,011h,048h,008h
wl0007
  byte 0C1h,021h,010h,049h,008h,048h,009h,048h,008h,049h,008h,048h,009h,048h,008h,049h
  byte 008h,048h,009h,048h,008h,049h,008h,048h,009h,048h,008h,049h,008h,048h,009h,048h
  byte 008h,049h,008h,048h,009h,048h,008h,049h,008h,048h
wl0008
  byte 0C0h,000h,038h,0A2h,018h,0D0h,0C0h,020h,0C0h,001h,038h,0A2h,008h
wl0009
  byte 0C0h,000h,0C0h,01Fh,008h,0C0h,001h,038h,0A2h,0C0h,000h,0C0h,01Eh,010h,0C0h,001h
  byte 038h,0A1h,030h
wl000A
  byte 0C0h,000h,0C0h,01Dh,018h,0C0h,001h,038h,0A1h,028h,0C0h,000h,0C0h,01Ch,020h,0C0h
  byte 001h,038h,0A1h,020h
wl000B
  byte 0C0h,01Bh,028h,0C0h,001h,038h,0A2h,018h,0D0h,038h,038h,018h
wl000C
  byte 087h,0C0h,026h,000h
wl000D
  byte 000h


;------------------------------------------------------------------------------------------------------------------------
aypatlist

al0000
  byte cad(ap0000),cad(ap0001)
al0001
  byte 016h,0FCh,00Ch,05Ch,054h,008h,03Dh
al0002
  byte cad(ap0003),cad(ap0001)
al0003
  byte 008h,038h
al0004
  byte 048h,cad(ap0007),cad(ap0007),cad(ap0007),cad(ap000A)
al0005
  byte 010h,01Ch,014h,00Ch,010h,004h,008h,03Ah
al0007
  byte cad(ap0007),cad(ap0007),cad(ap0013),cad(ap0013),00Eh,006h,0D6h,00Bh,04Ch,08Eh
  byte 044h,03Ch,010h,034h,02Ch,024h,010h,01Ch
  byte 014h,00Ch
al0008
  byte 008h,040h
al0009
  byte 08Eh,066h,0AEh,010h,008h,01Fh,022h,004h,002h,01Fh
al000A
  byte 022h,004h,002h,03Fh
al000B
  byte 022h,004h,002h,037h


;------------------------------------------------------------------------------------------------------------------------
ayparts

ap0000
  byte 08Eh
.j0001
  byte 036h,057h,00Dh,064h,05Ch,0F0h
  byte 000h
ap0001
  byte 026h,0A7h,00Dh,064h,05Ch,0F0h
  byte 000h
ap0003
  byte cad(ap0000.j0001)
ap0007
  byte 00Eh,006h,0D6h,00Bh,04Ch,08Eh,044h,03Ch,010h,034h
  byte 02Ch,024h,010h,01Ch,014h,00Ch,010h,004h
  byte 018h
  byte 000h
ap000A
  byte 00Eh,006h,0D6h,00Bh,04Ch,08Eh,044h,03Ch,010h,034h
  byte 02Ch,024h
  byte 000h
ap0013
  byte 00Eh,006h,0D6h,00Bh,04Ch,08Eh,044h,03Ch,010h,034h
  byte 000h


;------------------------------------------------------------------------------------------------------------------------
ay_noise_patlist

nl0000
  byte 00Eh,002h,020h,02Ah,020h,cad(np0001)
nl0001
  byte 02Ah,004h,03Fh
nl0002
  byte 00Eh,02Ah,020h,042h,02Ah,01Ch,cad(np0001)
nl0003
  byte 042h,02Ah,03Ch,042h,02Ah,03Ch,042h,02Ah
  byte 014h,042h,02Ah,014h,042h,02Ah,020h,016h
  byte 010h


;------------------------------------------------------------------------------------------------------------------------
ay_noise_parts

np0001
  byte 02Ah,020h,042h,02Ah,03Ch,042h,02Ah,03Ch
  byte 042h,02Ah,01Ch
  byte 000h


;------------------------------------------------------------------------------------------------------------------------
ay_am_patlist

ml0000
  byte 00Eh,080h,001h,004h,03Fh
ml0001
  byte cad(mp0001)
ml0002
  byte cad(mp0002)
ml0003
  byte cad(mp0003)


;------------------------------------------------------------------------------------------------------------------------
ay_am_parts

mp0001
  byte 0DEh,06Bh,000h,088h,022h,001h
.j0006
  byte 010h,032h,010h,032h,010h,032h,010h,032h
  byte 010h,032h,010h,032h,010h,032h,008h
  byte 000h
mp0002
  byte 00Eh,073h,000h,008h,022h,001h,010h,032h,010h,032h
.j000A
  byte 010h,032h,010h,032h,010h,032h,010h,032h
  byte 010h,032h,010h,032h
  byte cad(mp0001.j0006)
mp0003
  byte 00Ch,022h,001h
  byte cad(mp0002.j000A)

;------------------------------------------------------------------------------------------------------------------------

songdataend

  dephase

  endmodule 
