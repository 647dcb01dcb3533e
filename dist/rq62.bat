@REM 線分と線分の交点に点／点マーカを作図 (rq62)
REM #jww
REM #cd
REM #zz
REM #bz
REM #h1
REM #hc 交点を求める線分を範囲選択してください
REM #e
@echo off
rem The host waits for this file to end and then reads JWC_TEMP.TXT back, so the
rem program runs here directly, from this file's own folder.
"%~dp0rq62.exe"
