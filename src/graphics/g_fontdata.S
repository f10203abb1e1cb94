/* The TrueType faces compiled into the program. The paths come from the build. Each face is
   a start label and an end label; the text module takes the size from their difference. */
    .section .rodata
    .balign 16
    .global G_FONTDATA_au8Bold
    .global G_FONTDATA_au8BoldEnd
G_FONTDATA_au8Bold:
    .incbin FONT_BOLD_PATH
G_FONTDATA_au8BoldEnd:

    .balign 16
    .global G_FONTDATA_au8Regular
    .global G_FONTDATA_au8RegularEnd
G_FONTDATA_au8Regular:
    .incbin FONT_REGULAR_PATH
G_FONTDATA_au8RegularEnd:

    .balign 16
    .global G_FONTDATA_au8Unicode
    .global G_FONTDATA_au8UnicodeEnd
G_FONTDATA_au8Unicode:
    .incbin FONT_UNICODE_PATH
G_FONTDATA_au8UnicodeEnd:

    .section .note.GNU-stack,"",%progbits
