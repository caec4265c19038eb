# bash completion for quillmark: its commands, each command's options, folders for FOLDER,
# and the folder or file the window opens.

# The word being typed as the user means it: an opening quote dropped, or each backslash
# before a character ("my\ ph"), so that folders are looked up by their real names.
_quillmark_dequote()
{
    local word=$1 plain= i
    case $word in
        \'* | \"*) printf '%s' "${word:1}"; return ;;
    esac
    for ((i = 0; i < ${#word}; i++)); do
        [[ ${word:i:1} == \\ ]] && ((i++))
        plain+=${word:i:1}
    done
    printf '%s' "$plain"
}

# Adds to COMPREPLY the names compgen's kind (-d folders, -f files and folders) offers for the
# word typed: one name a line, never split at its blanks; readline quotes what it inserts.
_quillmark_add_names()
{
    local name
    while IFS= read -r name; do
        COMPREPLY+=("$name")
    done < <(compgen "$1" -- "$(_quillmark_dequote "$2")")
}

_quillmark()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local words=("${COMP_WORDS[@]:0:COMP_CWORD}")

    # --order's values, after "--order" or "--order=".
    local previous=${COMP_WORDS[COMP_CWORD - 1]}
    if [[ $cur == = ]] && [[ $previous == --order ]]; then
        COMPREPLY=(name taken modified)
        return
    fi
    if [[ $previous == --order ]] ||
        { ((COMP_CWORD >= 2)) && [[ $previous == = && ${COMP_WORDS[COMP_CWORD - 2]} == --order ]]; }; then
        COMPREPLY=($(compgen -W "name taken modified" -- "$cur"))
        return
    fi

    # "--opt=" splits into "--opt" "=" in COMP_WORDS; what follows "=" is the option's value.
    if [[ $cur == = ]]; then
        return
    fi
    if ((COMP_CWORD >= 2)) && [[ $previous == = ]]; then
        return
    fi

    # The first word is a command, or a folder or file for the window to open.
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "rename undo list help -h --help -V --version" -- "$cur"))
        compopt -o filenames 2>/dev/null
        _quillmark_add_names -f "$cur"
        return
    fi

    local options
    case ${words[1]} in
        rename) options="--pattern --order --replace --number --fill -n --dry-run --yes -h --help" ;;
        undo) options="-n --dry-run -h --help" ;;
        list) options="--pattern --order --name --no-extension --overwrite -h --help" ;;
        help | --help | -h)
            ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W "rename undo list" -- "$cur"))
            return ;;
        *) return ;;
    esac

    # Walk the words so far: a value being typed gets nothing offered, "--" ends the options.
    local i pending=0 ended=0
    for ((i = 2; i < COMP_CWORD; i++)); do
        # "=" joins an option and its first value; it is neither.
        [[ ${words[i]} == = ]] && continue
        if ((pending > 0)); then
            ((pending--))
            continue
        fi
        ((ended)) && continue
        case ${words[i]} in
            --) ended=1 ;;
            --replace) pending=2 ;;
            --pattern | --order | --number | --fill | --name) pending=1 ;;
        esac
    done
    ((pending > 0)) && return

    if ((!ended)) && [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    compopt -o filenames 2>/dev/null
    COMPREPLY=()
    _quillmark_add_names -d "$cur"
}
complete -F _quillmark quillmark
