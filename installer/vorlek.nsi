; Vorlek's installer, made by scripts/release.sh with makensis. Definitions it passes:
;   VERSION (e.g. 1.1), VERSION_MAJOR, VERSION_MINOR, PROGRAM_DIR (folder holding Vorlek.exe,
;   Sarvik.exe and, if the build has one, IsT.Dll), ICON, OUT_FILE, PUBLISHER, and TEST_RELEASE when
;   the release is signed with the test publisher, and SIGNER, the script that signs the
;   uninstaller the installer carries.
; Installs into Program Files\Vorlek for all users, with a Start-menu shortcut and an uninstall
; entry. An installed copy is upgraded in place: its folder is kept, a running Vorlek is closed
; first. "/S" installs without a question. The uninstaller removes what the installer made and
; keeps the user's settings (Vorlek.ini) unless "/PURGE" is given or the user asks for it.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define PRODUCT "Vorlek"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorlek"
!define SETTINGS_FILE "Vorlek.ini"
!define FORM_CLASS "VorlekForm1"
!define WORKER_CLASS "SarvikForm1"

!uninstfinalize '"${SIGNER}" --sign-file "%1"'

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
ShowInstDetails show
ShowUninstDetails show
!ifdef TEST_RELEASE
  BrandingText "TEST RELEASE - signed with the public test key, not for users"
  Caption "${PRODUCT} ${VERSION} TEST RELEASE"
!else
  BrandingText "${PRODUCT} ${VERSION}"
!endif

LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"

VIProductVersion "${VERSION_MAJOR}.${VERSION_MINOR}.0.0"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} ${VERSION} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "${PUBLISHER}"

Var Upgrading

Page directory SkipWhenUpgrading
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Asks every Vorlek window to close and waits up to 10 s for it and for search or transfer workers,
; which end on their own limits (60 s at most). Sets $0 to 1 when they are gone, 0 when not.
!macro WaitForProgramsToEnd un
Function ${un}WaitForProgramsToEnd
  StrCpy $1 0
  ${Do}
    FindWindow $2 "${FORM_CLASS}"
    ${If} $2 <> 0
      SendMessage $2 ${WM_CLOSE} 0 0 /TIMEOUT=2000
    ${EndIf}
    FindWindow $3 "${WORKER_CLASS}"
    ${If} $2 = 0
    ${AndIf} $3 = 0
      StrCpy $0 1
      Return
    ${EndIf}
    ${If} $1 >= 100
      StrCpy $0 0
      Return
    ${EndIf}
    Sleep 100
    IntOp $1 $1 + 1
  ${Loop}
FunctionEnd
!macroend
!insertmacro WaitForProgramsToEnd ""
!insertmacro WaitForProgramsToEnd "un."

!macro EnsureProgramsEnded un
  ${Do}
    Call ${un}WaitForProgramsToEnd
    ${If} $0 = 1
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vorlek 仍在运行（或其搜索、转存仍在进行）。请关闭后点“重试”。" /SD IDCANCEL IDRETRY +3
    SetErrorLevel 2
    Quit
  ${Loop}
!macroend

Function .onInit
  ; An installed copy is upgraded where it is.
  StrCpy $Upgrading 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\Vorlek.exe"
    StrCpy $INSTDIR $0
    StrCpy $Upgrading 1
  ${EndIf}
FunctionEnd

Function SkipWhenUpgrading
  ${If} $Upgrading = 1
    Abort
  ${EndIf}
FunctionEnd

Section "Vorlek"
  !insertmacro EnsureProgramsEnded ""
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  SetOverwrite on
  File "${PROGRAM_DIR}\Vorlek.exe"
  File "${PROGRAM_DIR}\Sarvik.exe"
!if /FileExists "${PROGRAM_DIR}\IsT.Dll"
  File "${PROGRAM_DIR}\IsT.Dll"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Vorlek.exe" "" "$INSTDIR\Vorlek.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMajor" ${VERSION_MAJOR}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMinor" ${VERSION_MINOR}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vorlek.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"

  ; An update started from Vorlek ends with Vorlek back, as the user left it.
  ${If} $Upgrading = 1
  ${AndIfNot} ${Silent}
    SetAutoClose true
    Exec '"$INSTDIR\Vorlek.exe"'
  ${EndIf}
SectionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  !insertmacro EnsureProgramsEnded "un."
  Delete "$INSTDIR\Vorlek.exe"
  Delete "$INSTDIR\Sarvik.exe"
  Delete "$INSTDIR\IsT.Dll"
  ; Installers of later versions that Vorlek's update check downloaded beside itself, and what
  ; an interrupted download left of one.
  Delete "$INSTDIR\Vorlek-*-setup.exe"
  Delete "$INSTDIR\Vorlek-*-setup.exe.*"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The user's settings stay unless asked for: "/PURGE", or "yes" to the question.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PURGE" $1
  StrCpy $2 0
  ${IfNot} ${Errors}
    StrCpy $2 1
  ${Else}
    SetShellVarContext current
    ${If} ${FileExists} "$INSTDIR\${SETTINGS_FILE}"
    ${OrIf} ${FileExists} "$APPDATA\Vorlek\${SETTINGS_FILE}"
      MessageBox MB_YESNO|MB_ICONQUESTION "是否同时删除 Vorlek 的设置文件（Vorlek.ini）？" /SD IDNO IDNO +2
      StrCpy $2 1
    ${EndIf}
  ${EndIf}
  ${If} $2 = 1
    SetShellVarContext current
    Delete "$INSTDIR\${SETTINGS_FILE}"
    Delete "$APPDATA\Vorlek\${SETTINGS_FILE}"
    RMDir "$APPDATA\Vorlek"
  ${EndIf}
  SetShellVarContext all

  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
