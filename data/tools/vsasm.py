#!/usr/bin/env python3
"""A small assembler for version 1.1 vertex shaders: text in, the compiled function tokens out.

Syntax, one instruction a line, ';' or '//' starts a comment:
    vs.1.1
    m4x4 oPos, v0, c0
    mov oD0, v5
    mul r0.xy, -v7.yx, c4.w
    mov a0.x, r1.x
    add oT0, v7, c[a0.x + 4]
Registers: r0-r11, v0-v15, c0-c95, a0, oPos, oFog, oPts, oD0-oD1, oT0-oT7. A destination takes a write mask
(.xyzw in order), a source a swizzle of one or four components and an optional '-'.
"""
import re
import struct
import sys

OPCODES = {
    'nop': (0, 0), 'mov': (1, 1), 'add': (2, 2), 'sub': (3, 2), 'mad': (4, 3), 'mul': (5, 2), 'rcp': (6, 1),
    'rsq': (7, 1), 'dp3': (8, 2), 'dp4': (9, 2), 'min': (10, 2), 'max': (11, 2), 'slt': (12, 2), 'sge': (13, 2),
    'exp': (14, 1), 'log': (15, 1), 'lit': (16, 1), 'dst': (17, 2), 'frc': (19, 1), 'm4x4': (20, 2),
    'm4x3': (21, 2), 'm3x4': (22, 2), 'm3x3': (23, 2), 'm3x2': (24, 2), 'expp': (78, 1), 'logp': (79, 1),
}
VERSIONS = {'vs.1.0': 0xFFFE0100, 'vs.1.1': 0xFFFE0101}
END = 0x0000FFFF
FILES = {'r': (0, 12), 'v': (1, 16), 'c': (2, 96), 'a': (3, 1), 'oD': (5, 2), 'oT': (6, 8)}
RASTER = {'opos': 0, 'ofog': 1, 'opts': 2}
COMPONENTS = 'xyzw'


class AsmError(Exception):
    pass


def register(text):
    """(file, number, relative) of a register name."""
    lowered = text.lower()
    if lowered in RASTER:
        return 4, RASTER[lowered], False
    relative = re.fullmatch(r'c\[\s*a0\.x\s*(?:\+\s*(\d+)\s*)?\]', lowered)
    if relative:
        return 2, int(relative.group(1) or 0), True
    match = re.fullmatch(r'(r|v|c|a|oD|oT)(\d+)', text, re.IGNORECASE)
    if not match:
        raise AsmError('unknown register ' + text)
    prefix = match.group(1)
    prefix = prefix if prefix in FILES else {'od': 'oD', 'ot': 'oT'}.get(prefix.lower(), prefix.lower())
    file, count = FILES[prefix]
    number = int(match.group(2))
    if number >= count:
        raise AsmError('register out of range: ' + text)
    return file, number, False


def destination(text):
    name, _, mask_text = text.strip().partition('.')
    file, number, relative = register(name)
    if relative:
        raise AsmError('a destination cannot be addressed relatively: ' + text)
    mask = 0xF
    if mask_text:
        if not re.fullmatch('x?y?z?w?', mask_text) or not mask_text:
            raise AsmError('bad write mask ' + text)
        mask = sum(1 << COMPONENTS.index(c) for c in mask_text)
    return 0x80000000 | (file << 28) | (mask << 16) | number


def source(text):
    text = text.strip()
    negate = text.startswith('-')
    if negate:
        text = text[1:].strip()
    match = re.fullmatch(r'(.+?)(?:\.([xyzw]{1,4}))?', text)
    name, swizzle_text = match.group(1), match.group(2)
    file, number, relative = register(name)
    if swizzle_text is None:
        swizzle_text = 'xyzw'
    if len(swizzle_text) not in (1, 4):
        raise AsmError('a swizzle names one or four components: ' + text)
    swizzle_text = (swizzle_text * 4)[:4]
    swizzle = sum(COMPONENTS.index(c) << (2 * i) for i, c in enumerate(swizzle_text))
    return (0x80000000 | (file << 28) | (0x01000000 if negate else 0) | (swizzle << 16) |
            (0x2000 if relative else 0) | number)


def split_operands(text):
    parts, depth, current = [], 0, ''
    for char in text:
        if char == '[':
            depth += 1
        elif char == ']':
            depth -= 1
        if char == ',' and depth == 0:
            parts.append(current)
            current = ''
        else:
            current += char
    if current.strip():
        parts.append(current)
    return parts


def assemble(text):
    tokens = []
    for number, line in enumerate(text.splitlines(), 1):
        line = re.split(r';|//', line, maxsplit=1)[0].strip()
        if not line:
            continue
        try:
            if not tokens:
                if line.lower() not in VERSIONS:
                    raise AsmError('the first line must be vs.1.0 or vs.1.1')
                tokens.append(VERSIONS[line.lower()])
                continue
            mnemonic, _, rest = line.partition(' ')
            if mnemonic.lower() not in OPCODES:
                raise AsmError('unknown instruction ' + mnemonic)
            opcode, sources = OPCODES[mnemonic.lower()]
            operands = split_operands(rest)
            if len(operands) != (sources + 1 if opcode else 0):
                raise AsmError(mnemonic + ' takes ' + str(sources + 1) + ' operands')
            tokens.append(opcode)
            if opcode:
                tokens.append(destination(operands[0]))
                tokens.extend(source(operand) for operand in operands[1:])
        except AsmError as error:
            raise AsmError('line %d: %s' % (number, error)) from None
    if not tokens:
        raise AsmError('empty shader')
    tokens.append(END)
    return struct.pack('<%dI' % len(tokens), *tokens)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: vsasm.py SOURCE.vsa OUTPUT.vsh')
    with open(sys.argv[1], encoding='utf-8') as source_file:
        try:
            code = assemble(source_file.read())
        except AsmError as error:
            sys.exit('%s: %s' % (sys.argv[1], error))
    with open(sys.argv[2], 'wb') as output:
        output.write(code)


if __name__ == '__main__':
    main()
