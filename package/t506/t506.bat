@REM t506 レイヤグループ名・レイヤ名を一括設定
REM #jww
REM #cd
REM #h0
REM #e
"%~dp0t506.exe"
