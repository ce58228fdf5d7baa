# Bash completion for brindlemark: commands, options, and file names.
_brindlemark() {
    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "compile run test import decompile help --help --version" -- "$current"))
        [[ $current != -* ]] && COMPREPLY+=($(compgen -f -- "$current"))
        return
    fi
    case ${COMP_WORDS[1]} in
        compile) case $previous in
                     -o|--output|--c3) COMPREPLY=($(compgen -f -- "$current")); return ;;
                 esac
                 COMPREPLY=($(compgen -W "-o --output --c3 --help" -- "$current")) ;;
        run) case $previous in
                 --angle) COMPREPLY=($(compgen -W "radians degrees grads" -- "$current")); return ;;
                 --set|--max-steps|--codes) return ;;
             esac
             COMPREPLY=($(compgen -W "--codes --set --angle --stops --state --trace --max-steps --help RTN R/S ENTER CX" -- "$current")) ;;
        import|decompile) COMPREPLY=($(compgen -W "-o --output --help" -- "$current")) ;;
        test) COMPREPLY=($(compgen -W "--help" -- "$current")) ;;
    esac
    [[ $current != -* ]] && COMPREPLY+=($(compgen -f -- "$current"))
}
complete -o filenames -F _brindlemark brindlemark
