; The Windows installer: per user and without administrator rights, into %LOCALAPPDATA%\Programs, in Simplified
; Chinese. Built by scripts/build-windows.sh:
;   makensis -INPUTCHARSET UTF8 -DSETTINGS=<installer_settings.nsh> -DPAYLOAD=<packed folder>
;            -DPAYLOAD_FILES=<its file list, scripts/installer-file-list.sh> -DOUTFILE=<exe> windows/installer.nsi
; Silent with /S, installing and uninstalling; /DAILYTASK=1 or /DAILYTASK=0 chooses the daily task on the command
; line. The user's history in %LOCALAPPDATA%\keyword_scout is never touched.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "${SETTINGS}"
!include "${PAYLOAD_FILES}"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include StrFunc.nsh
${StrStr}

!define PROGRAM_EXE "keyword_scout.exe"
; The command line's console program, which the daily task runs (a console program reports its exit code).
!define COMMAND_LINE_PROGRAM "keyword_scout.com"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KeywordScout"
!define SHORTCUT "${PRODUCT_TITLE}.lnk"
!define DAILY_TASK "Keyword Scout 关注的关键字"
!define DAILY_TASK_VALUE "DailyTask"

Name "${PRODUCT_TITLE}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\KeywordScout"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT_TITLE} ${PRODUCT_VERSION}"

VIProductVersion "${PRODUCT_VERSION_4}"
VIFileVersion "${PRODUCT_VERSION_4}"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT_TITLE}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT_TITLE} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "© ${PUBLISHER}"

!define MUI_ICON "${PROGRAM_ICON}"
!define MUI_UNICON "${PROGRAM_ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_EXE}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; Asks for the program to be closed while its window is open; a silent run gives up instead (exit code 2).
; Its files cannot be replaced while it runs.
!macro WAIT_UNTIL_PROGRAM_CLOSED
    ${Do}
        FindWindow $0 "" "${PRODUCT_TITLE}"
        ${If} $0 = 0
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "${PRODUCT_TITLE} 正在运行。请先关闭它，然后点击“重试”；点击“取消”退出。" /SD IDCANCEL IDRETRY +2
        Abort
    ${Loop}
!macroend

Function un.onInit
    !insertmacro WAIT_UNTIL_PROGRAM_CLOSED
FunctionEnd

; An older version is uninstalled by its own uninstaller (silently, waiting for it), which removes the files it
; brought, so that a file this version no longer has does not stay behind; its folder is then the default for
; this one. That uninstaller also deletes the daily task and the Uninstall key: .onInit has read the choice before.
Function RemoveOlderVersion
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
        DetailPrint "卸载旧版本：$0"
        ExecWait '"$0\${UNINSTALLER}" /S _?=$0'
        Delete "$0\${UNINSTALLER}"
        RMDir "$0"
    ${EndIf}
FunctionEnd

Section "程序" SectionProgram
    SectionIn RO
    Call RemoveOlderVersion
    SetOutPath "$INSTDIR"
    File /r "${PAYLOAD}\*.*"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\${PROGRAM_EXE}"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_TITLE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_EXE},0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${PRODUCT_VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${PUBLISHER_SITE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "桌面快捷方式" SectionDesktop
    CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\${PROGRAM_EXE}"
SectionEnd

; Off unless chosen: a task that runs by itself is the user's decision; once chosen, the choice is kept over
; upgrades (ChooseDailyTask). The same task as the README's schtasks line. The value 1 is written here, where the
; task is made, so that it also tells that this section ran.
Section /o "每天采集关注的关键字" SectionDailyTask
    nsExec::Exec 'schtasks /Create /F /SC DAILY /ST 09:00 /TN "${DAILY_TASK}" /TR "\"$INSTDIR\${COMMAND_LINE_PROGRAM}\" --watched --out \"$DOCUMENTS\关注的关键字.csv\""'
    Pop $0
    DetailPrint "schtasks /Create: $0"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "${DAILY_TASK_VALUE}" 1
SectionEnd

; The choice is remembered in the Uninstall key, so that the next version's installer, whose run of this one's
; uninstaller deletes the task, can make it again.
Section "-RememberDailyTaskChoice"
    ${IfNot} ${SectionIsSelected} ${SectionDailyTask}
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "${DAILY_TASK_VALUE}" 0
    ${EndIf}
SectionEnd

; Whether the daily task is chosen, first from the command line (/DAILYTASK=1 or 0), then as the installed
; version remembered it, then, for a version from before the choice was remembered, from the task itself; else
; off. The components page then shows that choice and a silent install keeps it.
Function ChooseDailyTask
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/DAILYTASK=" $1
    ${IfNot} ${Errors}
        StrCpy $2 $1
    ${Else}
        ClearErrors
        ReadRegDWORD $2 HKCU "${UNINSTALL_KEY}" "${DAILY_TASK_VALUE}"
        ${If} ${Errors}
            StrCpy $2 0
            ReadRegStr $3 HKCU "${UNINSTALL_KEY}" "InstallLocation"
            ${If} $3 != ""
                ; Windows names the task in its answer; Wine's schtasks answers any query with 0 and no text.
                nsExec::ExecToStack 'schtasks /Query /TN "${DAILY_TASK}"'
                Pop $3
                Pop $4
                ${StrStr} $5 $4 "Keyword Scout"
                ${If} $3 = 0
                ${AndIf} $5 != ""
                    StrCpy $2 1
                ${EndIf}
            ${EndIf}
        ${EndIf}
    ${EndIf}
    ${If} $2 = 1
        !insertmacro SelectSection ${SectionDailyTask}
    ${Else}
        !insertmacro UnselectSection ${SectionDailyTask}
    ${EndIf}
FunctionEnd

Function .onInit
    !insertmacro WAIT_UNTIL_PROGRAM_CLOSED
    Call ChooseDailyTask
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "程序本身及其运行所需的文件，并在开始菜单中添加快捷方式。"
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} "在桌面上添加快捷方式。"
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionDailyTask} "在 Windows 任务计划程序中添加每天 9:00 的任务：采集关注的关键字，结果保存到“文档”文件夹的“关注的关键字.csv”。"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Only what the installer brought (the list made from the packed folder, scripts/installer-file-list.sh): a folder
; the user chose keeps whatever else it holds, and so does a plugin folder.
Section "Uninstall"
    !insertmacro REMOVE_PAYLOAD_FILES
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${SHORTCUT}"
    Delete "$DESKTOP\${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; Whether or not it was chosen: deleting a task that is not there changes nothing.
    nsExec::Exec 'schtasks /Delete /F /TN "${DAILY_TASK}"'
    Pop $0
SectionEnd
