mov eax,
ret
