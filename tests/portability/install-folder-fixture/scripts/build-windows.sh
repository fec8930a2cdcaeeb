pack() {
    cp "$dict/friso.lex.ini" "$dict"/lex-*.lex "$stage/friso/"
}
