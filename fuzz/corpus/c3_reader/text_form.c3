group Document
end
MachineFileName = "MK61.cfg"
group Machine
group ProgramMemory
Size = 105
Data = 05455D0050
end
end
