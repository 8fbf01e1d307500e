; A DOS game of the test collection. It adds one line to MARK.TXT in the
; current directory that names it, its command tail and its directory, and
; with CDFILE defined the first bytes of that file (on the CD):
;   game=NAME tail=[TAIL] cwd=D:\DIR cd=TEXT
; Assembled with nasm -f bin: -DNAME='"KEEN4"', optionally -DCDFILE='"E:\CD.TXT"',
; -DEXE for an MZ program (its code at offset 100h of the program segment, as
; a .COM's), -DPAD=BYTES to make it larger.
cpu 8086

%ifdef EXE
section head start=0
        db 'MZ'
        dw (32 + code_size) % 512       ; bytes in the last page
        dw (32 + code_size + 511) / 512 ; pages
        dw 0                            ; relocations
        dw 2                            ; header paragraphs
        dw 1000h                        ; the least memory after the program
        dw 0FFFFh
        dw 0FFF0h                       ; SS, relative: the program segment prefix
        dw 0FFFEh                       ; SP
        dw 0                            ; checksum
        dw 100h                         ; IP
        dw 0FFF0h                       ; CS, relative: code at PSP:100h as in a .COM
        dw 1Ch                          ; relocation table
        dw 0                            ; overlay
        times 32 - ($ - $$) db 0
section code follows=head vstart=100h
%else
        org 100h
%endif

start:
        push cs
        pop ds
        mov dx, mark_name
        call open_to_add
        jc fail
        mov dx, name_tag
        mov cx, name_tag_length
        call write
        call write_tail
        mov dx, cwd_tag
        mov cx, cwd_tag_length
        call write
        call write_cwd
%ifdef CDFILE
        mov dx, cd_tag
        mov cx, cd_tag_length
        call write
        mov dx, cd_name
        mov cx, 32
        call write_file_bytes
%endif
        mov dx, line_end
        mov cx, 2
        call write
        jmp close_and_end
fail:
        mov ax, 4C01h
        int 21h

%include "write.inc"

mark_name       db 'MARK.TXT', 0
name_tag        db 'game=', NAME, ' tail=['
name_tag_length equ $ - name_tag
cwd_tag         db '] cwd='
cwd_tag_length  equ $ - cwd_tag
%ifdef CDFILE
cd_name         db CDFILE, 0
cd_tag          db ' cd='
cd_tag_length   equ $ - cd_tag
%endif
line_end        db 13, 10
%ifdef PAD
        times PAD db 0
%endif
buffer:                         ; 128 bytes past the end: free memory of the program
code_size       equ $ - start
