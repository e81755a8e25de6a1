echo 0 >> "a b" >nul
stamphead "3_12@boss.gut" "/o/3_12@boss.gut" 3 12 boss
@pause >nul
