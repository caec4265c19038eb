; The per-user installer of the Windows folder: no administrator rights, everything under the
; user's own profile and registry (HKCU). Made by build.sh with makensis, which defines:
;   VERSION  the program's version (2.0.0)
;   STAGE    the folder the zip holds, installed as it is
;   FILES    an include that installs the folder's files one by one (FileList_Install) and
;            removes exactly those again (FileList_Remove), so the uninstaller never removes a
;            file it did not put there
;   ICON     the program's icon
;   OUTFILE  the installer to write
; /S installs (and the uninstaller uninstalls) silently, for administrators and the tests.

; A 64-bit installer for the 64-bit program: it runs where the program runs, and nothing it
; writes goes through the 32-bit views of the file system and registry.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define TITLE "Quillmark 批量改名"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmark"
; The Explorer menu on a folder and on a folder's background.
!define FOLDER_VERB "Software\Classes\Directory\shell\Quillmark"
!define BACKGROUND_VERB "Software\Classes\Directory\Background\shell\Quillmark"
!define VERB_TEXT "用 Quillmark 批量改名"
!define SHORTCUT "$SMPROGRAMS\${TITLE}.lnk"

Name "${TITLE}"
Caption "${TITLE} ${VERSION} 安装程序"
UninstallCaption "${TITLE} ${VERSION} 卸载程序"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quillmark"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Quillmark ${VERSION}"

!include "MUI2.nsh"
!include "${FILES}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quillmark.exe"
!define MUI_FINISHPAGE_RUN_TEXT "运行 ${TITLE}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "Quillmark"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${TITLE} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "GNU GPL 3.0 或更高版本"

; The user's own Start menu and application data, never all users'.
Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

; A verb of the Explorer menu that opens the window on the folder. The folder comes as its own
; argument, quoted; "\." after it keeps a drive root ("C:\") from ending in "\" right before the
; closing quote, which would make the quote part of the argument.
!macro ExplorerVerb key placeholder
    WriteRegStr HKCU "${key}" "" "${VERB_TEXT}"
    WriteRegStr HKCU "${key}" "Icon" "$INSTDIR\quillmark.exe,0"
    WriteRegStr HKCU "${key}\command" "" "$\"$INSTDIR\quillmark.exe$\" $\"${placeholder}\.$\""
!macroend

Section "Quillmark"
    ; An earlier install in the same folder is taken out first, so none of its files stays.
    IfFileExists "$INSTDIR\uninstall.exe" 0 +2
        ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'

    !insertmacro FileList_Install
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\quillmark.exe" "" "$INSTDIR\quillmark.exe" 0 \
        SW_SHOWNORMAL "" "${TITLE}"

    !insertmacro ExplorerVerb "${FOLDER_VERB}" "%1"
    !insertmacro ExplorerVerb "${BACKGROUND_VERB}" "%V"

    ; Apps & features.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quillmark"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillmark.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    !insertmacro FileList_Remove
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: a file the user put there stays, with its folder.
    RMDir "$INSTDIR"
    Delete "${SHORTCUT}"
    DeleteRegKey HKCU "${FOLDER_VERB}"
    DeleteRegKey HKCU "${BACKGROUND_VERB}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
