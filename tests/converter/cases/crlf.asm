mov eax, 1
add eax, ebx
ret
