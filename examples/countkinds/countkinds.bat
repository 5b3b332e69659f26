@REM ‘I‘ğ‚µ‚½—v‘f‚ğí—Ş‚²‚Æ‚É”‚¦‚é (countkinds)
REM #jww
REM #cd
REM #h1
REM #e
"%~dp0countkinds.exe"
