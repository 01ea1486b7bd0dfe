cargo-truck-drive 1
seed 4242
setup Offroad 1
setup Level 3
setup Truck 3
setup Trailer 2
frame 0x1.111112p-6 2
frame 0x1.18a4p-6 1
controls 0 Truck3 0x1.6666p-2 0x0p+0 -0x1.f9add4p-4 0 0
controls 2 Truck3 0x0p+0 0x1p+0 0x1.555556p-2 1 1
event call step 0 EnterButton
event dashboard step 1 StartEngine
event gear step 2 0x1.555556p-2
event press frame 3 CargoButton1
end 3 3 0123456789abcdef
