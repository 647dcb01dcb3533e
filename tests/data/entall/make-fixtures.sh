#!/bin/sh
# Writes the re-emission fixture: a host file holding every entity kind, in UTF-8 with a
# byte-order mark and in CP932, both with CR LF. The results are committed; edit the
# text below and run this again to change them.
set -eu
cd "$(dirname "$0")"
body() {
cat <<'TXT'
hq
file=C:\jww\図面 2024\事務所.jww
hk 0
hs 50 50 50 50 100 100 100 100 200 200 200 200 500 500 500 500
hcw 2.2 2.6 3.1 3.6 4.4 5.3 6.5 7.7 9.2 10.8
hch 2.4 2.8 3.4 4 4.8 5.8 7 8.4 10 12
hcd 0.1 0.1 0.3 0.3 0.6 0.6 0.9 0.9 1.2 1.2
hcc      4      4      6      6      7      7      8      8      9      9
hn -12345.6789012345 -9876.54321098765 14142.1356237310 17320.5080756888
lg1
ly4
lc7
lt3
lw2
cn5
cn"$<ＭＳ 明朝>
#
ly8
lc5
 -3700.125 1350.75 -3700.125 3050.5
 -970.0625 -3200.25 -180.375 -3200.25
lya
lc4
lw2
 0 0 1000 0
pl
 0 0 100 0
 100 0 100 100
 100 100 0 0
lc6
pl
 200 0 300 0
 300 0 300 50
lc2
lt5
ci 500 500 250
ci 500 500 250 0 90 1 0
ci 800 800 120 30 200 0.5 15
z3
 10 10 20 20
z1
z2
ci 10 10 5
hhp3ln
 50 50 60 60
pn3
pt 100 200
pt 150 250 2 0 3
pt 160 260 1.5 45 -3
lg2
ly3
cn3
ch -2740.3125 -2110.5 900 0 "洋室-1
cv 2790.75 1440.25 -6.5e-005 -1500 "事務室玄関
cn0 2.5 2.5 0.5 3
cc2
ct 0 0 500 0 "  (7.85㎡) "quoted" 
cc0
cn"$<ＭＳ 明朝>
c2 10 20 30 40 "右寄せ
cn4
cn"$<ＭＳ ゴシック>
lc1
lt1
msg
 0 0 1820 0
cs 910 100 750 0 "1,820
BL 100 100 流し台
lc10 16711680
sl 0 0 100 0
sl 0 0 100 0 50 80
sl 0 0 100 0 100 100 0 100
sc 500 500 100 1 0 0 6.28318530717959 0
se 500 500 100 1 0 0 3.14159265358979 100
so 600 600 100 1 0 0 6.28318530717959 50
z5
sg 600 600 100 0.5 30 0 6.28318530717959 40
lc3
sl 0 0 50 0 25 40
pl
#
lg0
ly1
lc1
pl
 -10 -10 -20 -20
 -20 -20 -30 -10
#
 1e+06 0 1e+06 100
 -3.27835437019531e-005 0 5 5
TXT
}
{ printf '\357\273\277'; body | sed 's/$/\r/'; } > every-kind.utf8bom.txt
body | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > every-kind.cp932.txt
