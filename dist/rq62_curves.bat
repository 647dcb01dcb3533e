@REM 線分・円・円弧の交点に点／点マーカを作図 (rq62)
REM #jww
REM #cd
REM #zz
REM #bz
REM #h1
REM #hc 交点を求める線分・円・円弧を範囲選択してください
REM #e
@echo off
rem The same program as rq62.bat, asked with /curves to cross circles, arcs and
rem ellipses too; the host waits for this file to end, as there.
"%~dp0rq62.exe" /curves
