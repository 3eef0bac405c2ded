{"errorCode":0,"result":"{{base}}/cp/icons.png,{{base}}/cp/apps/ballet-studio.html,com.quilo.pointeshoes,{{base}}/cp/apps/tutu-designer.html,com.quilo.swanlake,com.quilo.nutcracker"}
