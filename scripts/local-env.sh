# The user's private PostgreSQL cluster and ODBC files, reused between runs.
# Sourced after lib.sh; starts the cluster when it is not running.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
if [ "$(id -u)" = 0 ]; then
    # The server runs as postgres, which cannot walk root's home folder.
    MERIVALTO_DATA=${MERIVALTO_DATA:-/var/lib/merivalto}
else
    MERIVALTO_DATA=${MERIVALTO_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/merivalto}
fi
mkdir -p "$MERIVALTO_DATA"
if [ -f "$MERIVALTO_DATA/port" ]; then
    port=$(cat "$MERIVALTO_DATA/port")
else
    port=$(free_port 5433)
    echo "$port" > "$MERIVALTO_DATA/port"
fi
start_cluster "$MERIVALTO_DATA/pg" "$port"
write_odbcinst "$MERIVALTO_DATA/odbc"
