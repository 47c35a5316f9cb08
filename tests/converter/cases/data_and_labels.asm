jmp short over
message: db "ok", 0
align 4, db 0x90
over:
times 3 nop
mov ecx, message - $
ret
