maximum power into a load
V1 in 0 DC 1
RS in out 50
RL out 0 #RL#
.end
