; Pre-included before every build: the inline code runs in 32-bit code.
BITS 32
