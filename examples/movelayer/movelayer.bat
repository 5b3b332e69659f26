@REM ‘I‘ð‚µ‚½—v‘f‚ð•Ê‚ÌƒŒƒCƒ„‚ÖˆÚ‚· (movelayer)
REM #jww
REM #cd
REM #h1
REM #e
REM --layer: the layer (0-F) to move to; add --group G (0-F) for another layer group
"%~dp0movelayer.exe" --layer 5
