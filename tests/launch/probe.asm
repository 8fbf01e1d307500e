; PROBE.COM, a DOS program for the DOSBox runner's tests. It adds to OUT.TXT
; in the current directory what it found when it started:
;   tail=[the command tail]
;   cwd=the current drive and directory (int 21h functions 19h and 47h)
;   data=the bytes of E:\DATA.TXT (a file on another drive)
; and ends with status 0 (1 when OUT.TXT cannot be opened).
cpu 8086
org 100h

start:
        mov ax, 3D01h           ; OUT.TXT for writing, if it is there
        mov dx, out_name
        int 21h
        jnc .opened
        mov ah, 3Ch             ; otherwise make it
        xor cx, cx
        mov dx, out_name
        int 21h
        jc fail
.opened:
        mov [handle], ax
        mov bx, ax
        mov ax, 4202h           ; to its end: each start adds its lines
        xor cx, cx
        xor dx, dx
        int 21h

        mov dx, tail_tag
        mov cx, tail_tag_length
        call write
        mov cl, [80h]           ; the command tail: its length, then its bytes
        xor ch, ch
        mov dx, 81h
        call write
        mov dx, tail_end
        mov cx, tail_end_length
        call write

        mov ah, 19h             ; the current drive, 0 = A:
        int 21h
        add [cwd_drive], al
        mov dx, cwd_tag
        mov cx, cwd_tag_length
        call write
        mov ah, 47h             ; its current directory, without drive and first backslash
        xor dl, dl
        mov si, buffer
        int 21h
        mov dx, buffer
        call write_string
        mov dx, line_end
        mov cx, 2
        call write

        mov dx, data_tag
        mov cx, data_tag_length
        call write
        mov ax, 3D00h           ; E:\DATA.TXT for reading
        mov dx, data_name
        int 21h
        jc .done
        mov bx, ax
        mov ah, 3Fh
        mov cx, buffer_size
        mov dx, buffer
        int 21h
        mov cx, ax
        mov ah, 3Eh
        int 21h
        mov dx, buffer
        call write
.done:
        mov bx, [handle]
        mov ah, 3Eh
        int 21h
        mov ax, 4C00h
        int 21h
fail:
        mov ax, 4C01h
        int 21h

; Writes cx bytes from dx to OUT.TXT.
write:
        mov bx, [handle]
        mov ah, 40h
        int 21h
        ret

; Writes the NUL-terminated text at dx to OUT.TXT.
write_string:
        mov di, dx
        xor cx, cx
.count:
        cmp byte [di], 0
        je .counted
        inc di
        inc cx
        jmp .count
.counted:
        jmp write

out_name        db 'OUT.TXT', 0
data_name       db 'E:\DATA.TXT', 0
tail_tag        db 'tail=['
tail_tag_length equ $ - tail_tag
tail_end        db ']', 13, 10
tail_end_length equ $ - tail_end
cwd_tag         db 'cwd='
cwd_drive       db 'A:\'
cwd_tag_length  equ $ - cwd_tag
data_tag        db 'data='
data_tag_length equ $ - data_tag
line_end        db 13, 10
handle          dw 0

buffer_size     equ 128
buffer:                         ; past the end of the file: free memory of the program
