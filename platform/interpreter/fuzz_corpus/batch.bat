@echo off
@color 17
@cd "/tmp/x y"
test "1-1.txt"
del *.lst
