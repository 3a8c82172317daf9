# Shared by the project's scripts: packages, a private PostgreSQL cluster,
# private ODBC files and company databases. Sourced, not run.

PACKAGES="g++ cmake ninja-build pkg-config ccache libgtest-dev libgmock-dev qt6-base-dev libqt6sql6-odbc
qt6-serialport-dev unixodbc unixodbc-dev odbc-postgresql postgresql-15 postgresql-client-15
libcurl4-openssl-dev libxlsxwriter-dev libcpp-httplib-dev libssl-dev zlib1g-dev poppler-utils fonts-dejavu-core
openssl socat xvfb xauth curl python3 libbenchmark-dev libxml2-utils default-jre-headless libsaxonhe-java libshp-dev
libreoffice-calc-nogui"

PG_BIN=/usr/lib/postgresql/15/bin
ROOT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

die() { echo "merivalto: $*" >&2; exit 1; }
note() { echo "merivalto: $*" >&2; }

# Installs what is missing, with apt-get (as root, or through sudo).
install_packages() {
    local missing=()
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    note "installing packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" != 0 ]; then
        command -v sudo >/dev/null || die "packages missing (${missing[*]}) and not root: install them or run as root"
        sudo="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq </dev/null >/dev/null || die "apt-get update failed"
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null \
        || die "could not install: ${missing[*]}"
}

build_project() {
    local build_dir=$1 build_type=${2:-RelWithDebInfo}
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/merivalto-ccache}
    # Paths under the source root are hashed relative to it, so a clone in
    # another folder (CI, a second work tree) reuses what this one compiled.
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT_DIR} CCACHE_NOHASHDIR=1
    # A unity build (units compiled in batches) makes a cold build far shorter but
    # recompiles a whole batch after an edit, and its batches do not hit the
    # cache of another folder. MERIVALTO_UNITY=ON/OFF decides; by default a
    # new build folder without the compiler cache (CI, CCACHE_DISABLE=1) gets
    # it, and a folder keeps what it was configured with.
    local unity=()
    if [ -n "${MERIVALTO_UNITY:-}" ]; then
        unity=(-DMERIVALTO_UNITY="$MERIVALTO_UNITY")
    elif [ ! -f "$build_dir/CMakeCache.txt" ] && { [ -n "${CCACHE_DISABLE:-}" ] || ! command -v ccache >/dev/null; }; then
        unity=(-DMERIVALTO_UNITY=ON)
    fi
    cmake -S "$ROOT_DIR" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${unity[@]}" >/dev/null \
        || die "cmake configure failed"
    cmake --build "$build_dir" -- ${NINJA_JOBS:+-j$NINJA_JOBS} || die "build failed"
}

# Runs a command as the owner of the cluster: initdb refuses root.
as_pg() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

port_free() {
    ! (exec 3<>/dev/tcp/127.0.0.1/"$1") 2>/dev/null
}

free_port() {
    local p=$1
    while ! port_free "$p"; do
        p=$((p + 1))
        [ "$p" -gt 65000 ] && die "no free TCP port found"
    done
    echo "$p"
}

# Creates (once) and starts a cluster in $1 listening on 127.0.0.1:$2 with a
# unix socket in $1. The superuser "postgres" has the password in $1/.pgpass.
# Sets PGHOST, PGPORT, PGUSER, PGPASSFILE for the scripts that follow.
start_cluster() {
    local dir=$1 port=$2
    [ -x "$PG_BIN/initdb" ] || die "PostgreSQL 15 server not found in $PG_BIN"
    if [ "$(id -u)" = 0 ]; then
        mkdir -p "$dir" && chown postgres: "$dir" && chmod 700 "$dir"
    else
        mkdir -p "$dir" && chmod 700 "$dir"
    fi
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        local pw
        pw=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
        printf '%s' "$pw" > "$dir/pwfile"
        [ "$(id -u)" = 0 ] && chown postgres: "$dir/pwfile"
        as_pg "$PG_BIN/initdb" -D "$dir/data" -U postgres --pwfile="$dir/pwfile" -E UTF8 --locale=C.UTF-8 \
            --auth-local=scram-sha-256 --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1 \
            || die "initdb failed, see $dir/initdb.log"
        printf '*:*:*:postgres:%s\n' "$pw" > "$dir/.pgpass"
        chmod 600 "$dir/.pgpass"
        rm -f "$dir/pwfile"
    fi
    export PGHOST=$dir PGPORT=$port PGUSER=postgres PGPASSFILE=$dir/.pgpass
    if as_pg "$PG_BIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
        return 0
    fi
    port_free "$port" || die "port $port is busy: another server listens there"
    # A server that died leaves its pid file behind; pg_ctl checks it is stale.
    as_pg "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=${PG_FSYNC:-on}" start >/dev/null \
        || { tail -n 20 "$dir/server.log" >&2; die "the PostgreSQL server in $dir did not start (log above)"; }
}

stop_cluster() {
    local dir=$1
    as_pg "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}

# Private ODBC files in $1: the driver under the name the program uses,
# without a per-connection log file.
write_odbcinst() {
    local dir=$1
    mkdir -p "$dir"
    cat > "$dir/odbcinst.ini" <<INI
[PostgreSQL ANSI]
Description=PostgreSQL ODBC driver (ANSI version)
Driver=psqlodbca.so
Debug=0
CommLog=0
INI
    [ -f "$dir/odbc.ini" ] || : > "$dir/odbc.ini"
    export ODBCSYSINI=$dir ODBCINI=$dir/odbc.ini
}

# The data source of a company database on this cluster.
write_dsn() {
    local dbname=$1 port=$2 file=$ODBCINI
    local dsn="${dbname}PGSQLDSN"
    python3 - "$file" "$dsn" "$dbname" "$port" <<'PY'
import configparser, sys
path, dsn, db, port = sys.argv[1:]
cp = configparser.RawConfigParser(); cp.optionxform = str
cp.read(path)
if not cp.has_section(dsn): cp.add_section(dsn)
for k, v in (("Driver", "PostgreSQL ANSI"), ("Servername", "127.0.0.1"), ("Port", port),
             ("Database", db), ("Protocol", "7.4-0"), ("UseServerSidePrepare", "0")):
    if k == "Servername" and cp.has_option(dsn, k): continue
    cp.set(dsn, k, v)
with open(path, "w") as f: cp.write(f, space_around_delimiters=False)
PY
}

# Creates database $1 from db/ in one transaction; a failure drops it again.
# Refuses to touch a database that exists.
create_company_db() {
    local dbname=$1
    [[ "$dbname" =~ ^[a-z_][a-z0-9_]*$ ]] || die "invalid database name: $dbname"
    if psql -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '$dbname'" | grep -q 1; then
        die "database $dbname exists already; it is left untouched"
    fi
    createdb --maintenance-db=postgres -E UTF8 -T template0 "$dbname" || die "could not create database $dbname"
    local files=()
    shopt -s nullglob
    files=("$ROOT_DIR"/db/schema/*.sql "$ROOT_DIR"/db/data/*.sql)
    shopt -u nullglob
    local args=()
    for f in "${files[@]}"; do args+=(-f "$f"); done
    if ! psql -q -X -v ON_ERROR_STOP=1 --single-transaction -d "$dbname" "${args[@]}" >/dev/null 2>"/tmp/merivalto-createdb-$$.log"; then
        cat "/tmp/merivalto-createdb-$$.log" >&2
        rm -f "/tmp/merivalto-createdb-$$.log"
        dropdb "$dbname" >/dev/null 2>&1
        die "creating $dbname failed (error above); nothing was left behind"
    fi
    rm -f "/tmp/merivalto-createdb-$$.log"
}
