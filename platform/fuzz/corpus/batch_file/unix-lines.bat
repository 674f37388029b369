cd sub
cd ..
md work
copy a.txt work
ren work\a.txt b.txt
del work\b.txt
rd work
ver
vol
