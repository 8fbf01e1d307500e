; PROBE.COM, a DOS program for the DOSBox runner's tests. It adds to OUT.TXT
; in the current directory what it found when it started:
;   tail=[the command tail]
;   cwd=the current drive and directory (int 21h functions 19h and 47h)
;   data=the bytes of E:\DATA.TXT (a file on another drive)
; and ends with status 0 (1 when OUT.TXT cannot be opened).
cpu 8086
org 100h

start:
        mov dx, out_name
        call open_to_add
        jc fail
        mov dx, tail_tag
        mov cx, tail_tag_length
        call write
        call write_tail
        mov dx, tail_end
        mov cx, tail_end_length
        call write
        mov dx, cwd_tag
        mov cx, cwd_tag_length
        call write
        call write_cwd
        mov dx, line_end
        mov cx, 2
        call write
        mov dx, data_tag
        mov cx, data_tag_length
        call write
        mov dx, data_name
        mov cx, buffer_size
        call write_file_bytes
        jmp close_and_end
fail:
        mov ax, 4C01h
        int 21h

%include "write.inc"

out_name        db 'OUT.TXT', 0
data_name       db 'E:\DATA.TXT', 0
tail_tag        db 'tail=['
tail_tag_length equ $ - tail_tag
tail_end        db ']', 13, 10
tail_end_length equ $ - tail_end
cwd_tag         db 'cwd='
cwd_tag_length  equ $ - cwd_tag
data_tag        db 'data='
data_tag_length equ $ - data_tag
line_end        db 13, 10

buffer_size     equ 128
buffer:                         ; past the end of the file: free memory of the program
