; PICTURE.COM, the DOS program of the launch benchmark: it fills the screen
; of VGA mode 13h with one colour at once, its first and only picture, waits
; for a key and ends.
cpu 8086
org 100h

        mov ax, 0013h           ; 320 x 200 in 256 colours
        int 10h
        mov ax, 0A000h
        mov es, ax
        xor di, di
        mov ax, 0404h           ; red
        mov cx, 32000
        rep stosw
        xor ah, ah              ; a key
        int 16h
        mov ax, 0003h
        int 10h
        mov ax, 4C00h
        int 21h
