; ÖĞÎÄ×¢ÊÍ
push ebp
mov ebp, esp
mov eax, [ebp+8]
leave
ret 4
