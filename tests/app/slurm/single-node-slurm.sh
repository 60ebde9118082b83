#!/bin/sh
# A single-node Slurm for the sweep's test, in a scratch folder, listening on 127.0.0.1 only:
#   single-node-slurm.sh start DIR   starts munged, slurmctld and slurmd; SLURM_CONF is DIR/slurm.conf
#   single-node-slurm.sh stop DIR    stops what start started
# Exit status 77 (and one line saying why) where Slurm cannot start here.
set -u
what=${1:-}
dir=${2:-}
[ -n "$dir" ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

if [ "$what" = stop ]; then
  for f in slurmd.pid slurmctld.pid munged.pid; do
    [ -f "$dir/$f" ] && kill "$(cat "$dir/$f")" 2>/dev/null
  done
  exit 0
fi

cannot() { echo "Slurm cannot start here: $*" >&2; exit 77; }
for tool in munged slurmctld slurmd sbatch scontrol python3; do
  command -v "$tool" >/dev/null 2>&1 || cannot "$tool is not installed (./test installs deps/debian-test-packages.txt)"
done
[ "$(id -u)" -eq 0 ] || cannot "the test cluster's daemons run as root"

mkdir -p "$dir/state" "$dir/spool" || cannot "no scratch folder $dir"
chmod 755 "$dir"
dd if=/dev/urandom of="$dir/munge.key" bs=1024 count=1 2>/dev/null && chmod 600 "$dir/munge.key"
munged -f --socket="$dir/munge.socket" --key-file="$dir/munge.key" --pid-file="$dir/munged.pid" \
  --log-file="$dir/munged.log" --seed-file="$dir/munged.seed" || cannot "munged did not start (see $dir/munged.log)"

port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
cat > "$dir/slurm.conf" <<CONF
ClusterName=pumpedtest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$(port)
SlurmdPort=$(port)
CommunicationParameters=NoInAddrAny,NoCtldInAddrAny
AuthType=auth/munge
AuthInfo=socket=$dir/munge.socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
NodeName=localhost NodeAddr=127.0.0.1 CPUs=4 State=UNKNOWN
PartitionName=sweep Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$dir/slurm.conf"
slurmctld -i || { "$0" stop "$dir"; cannot "slurmctld did not start (see $dir/slurmctld.log)"; }
slurmd -N localhost || { "$0" stop "$dir"; cannot "slurmd did not start (see $dir/slurmd.log)"; }
# The controller answers within moments of starting; a job waits for the node by itself.
tries=0
until scontrol ping >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ $tries -lt 100 ] || { "$0" stop "$dir"; cannot "slurmctld does not answer (see $dir/slurmctld.log)"; }
  sleep 0.1
done
exit 0
