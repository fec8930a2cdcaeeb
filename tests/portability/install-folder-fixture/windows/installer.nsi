; Only the lines the check reads.
!define DAILY_TASK "Keyword Scout 关注的关键字"
InstallDir "$LOCALAPPDATA\Programs\KeywordScout"
!define COMMAND_LINE_PROGRAM "keyword_scout.com"
